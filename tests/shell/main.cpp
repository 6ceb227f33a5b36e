// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests share one application object, made when the tests run (listing them needs
// no display).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/paths.h"

namespace {

class Application : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "terramold-shell-tests";
        static char* argv[] = {name, nullptr};
        if (!terramold::HasDisplay())
            terramold::SetEnvironmentDefault("QT_QPA_PLATFORM", "offscreen");
        app_ = new QApplication(argc, argv);
    }

  private:
    QApplication* app_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Application);
    return RUN_ALL_TESTS();
}
