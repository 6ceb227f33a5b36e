// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests share one application object, made when the tests run (listing them needs
// no display).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

namespace {

class Application : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "terramold-shell-tests";
        static char* argv[] = {name, nullptr};
        if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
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
