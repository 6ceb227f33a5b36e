// SPDX-License-Identifier: GPL-3.0-or-later
// The side panel's tab control. Four tabs must fit its 175 pixels, and the settings choose how
// they look (tabs, buttons or flat buttons) and how tall they are, so the tabs are a row of
// buttons sized to their captions above a stack of pages. To assistive technology the buttons
// are tabs of a tab list, and the arrow keys move between them as between tabs.
#pragma once

#include <QStackedWidget>
#include <QToolButton>
#include <QWidget>
#include <vector>

namespace terramold {

class PageControl : public QWidget {
    Q_OBJECT

  public:
    enum Style { Tabs = 0, Buttons = 1, FlatButtons = 2 };

    explicit PageControl(QWidget* parent);
    int addTab(QWidget* page, const QString& caption);
    int count() const { return static_cast<int>(tabs_.size()); }
    int currentIndex() const { return stack_->currentIndex(); }
    void setCurrentIndex(int index);
    QWidget* widget(int index) const { return stack_->widget(index); }
    QToolButton* tabButton(int index) const { return tabs_[static_cast<size_t>(index)]; }
    void setTabStyle(int style);
    int tabStyle() const { return style_; }
    // 0 is the height the captions need.
    void setTabHeight(int height);
    int tabHeight() const { return tabHeight_; }

  signals:
    void currentChanged(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Arrange();
    void Restyle();

    bool eventFilter(QObject* watched, QEvent* event) override;

    std::vector<QToolButton*> tabs_;
    QWidget* row_;  // the tabs, a tab list to assistive technology
    QStackedWidget* stack_;
    int style_ = Tabs;
    int tabHeight_ = 0;
};

}  // namespace terramold
