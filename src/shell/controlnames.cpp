// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/controlnames.h"

#include "shell/accessibility.h"

namespace terramold {

namespace {

void Role(QWidget* root, const char* name, QAccessible::Role role) {
    if (auto* w = root->findChild<QWidget*>(QLatin1String(name))) SetAccessibleRole(w, role);
}

void Clickable(QWidget* root, const char* name) {
    if (auto* w = root->findChild<QWidget*>(QLatin1String(name))) SetClickable(w);
}

}  // namespace

void DescribeFormControls(QWidget* form) {
    InstallAccessibility();
    // The areas of the window.
    Role(form, "ToolBar1", QAccessible::ToolBar);
    Role(form, "Panel4", QAccessible::StatusBar);
    Role(form, "Panel2", QAccessible::Pane);
    Role(form, "Panel1", QAccessible::Canvas);
    Role(form, "HelpPanel", QAccessible::Pane);
    // A label and a picture that act on a click.
    Clickable(form, "ColorVisble");
    Clickable(form, "SceneryImage");
    NameControls(form, {
                           {"ToolBar1", nullptr, "Tool bar"},
                           {"Panel4", nullptr, "Status bar"},
                           {"Panel2", nullptr, "Side panel"},
                           {"Panel1", nullptr, "Map view"},
                           {"HelpPanel", nullptr, "Help"},
                           // Status bar
                           {"ZoomBar", "ZoomLabel"},
                           {"ZoomBox", nullptr, "Zoom percentage"},
                           // Polygons
                           {"ColorBox1", "Label3"},
                           {"ColorBox2", "Label4"},
                           {"ColorBox3", "Label5"},
                           {"ColorVisble", nullptr, "Paint color"},
                           {"PolyBox", "GroupBox5"},
                           // Scenery
                           {"PropBox", "GroupBox1"},
                           {"SceneryFiles", nullptr, "Scenery files"},
                           {"SceneryImage", nullptr, "Scenery preview"},
                           {"AlphaBar", "Label12"},
                           {"ColorBox6", "Label17"},
                           // Waypoints
                           {"SpecialList", nullptr, "Special action"},
                           // Map
                           {"PageControl", nullptr, "Tools"},
                           {"TabRow", nullptr, "Tools"},
                           {"ColorBox4", "Label7"},
                           {"ColorBox5", "Label8"},
                           {"JetBox", "Label9"},
                           {"JetBar", nullptr, "Jet fuel amount"},
                           {"MapName", "Label11"},
                           {"GrenadeBox", "Label13"},
                           {"MedicBox", "Label14"},
                           {"WeatherBox", "Label15"},
                           {"StepBox", "Label16"},
                       });
}

void DescribeProblemsControls(QWidget* window) {
    InstallAccessibility();
    NameControls(window, {{"ProblemList", nullptr, "Problems"}});
}

void DescribeOptionsControls(QWidget* dialog) {
    InstallAccessibility();
    NameControls(dialog, {
                             {"GameDirEdit", "GameDirLabel"},
                             {"Edit2", "Label3"},
                             {"ComboBox1", "Label1"},
                             {"Edit1", "Label2"},
                             {"DeviceBox", "DeviceLabel"},
                         });
}

}  // namespace terramold
