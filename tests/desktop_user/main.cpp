// The main() of the real-window tests: each test program gets a private X display with a window
// manager, then a QApplication on it, then GoogleTest. ctest runs every test in a program of its own.
#include "desktop_user/xdisplay.h"

#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

int main(int argc, char** argv)
{
    bool listing = false;
    bool doubleScale = false; // the DoubleScale... stories run alone (as ctest runs each) at 200 %
    for (int i = 1; i < argc; ++i) {
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
        doubleScale = doubleScale || std::strncmp(argv[i], "--gtest_filter=DoubleScale", 26) == 0;
    }
    std::unique_ptr<PrivateDisplay> display;
    if (listing) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        display = std::make_unique<PrivateDisplay>();
        if (display->name().isEmpty()) {
            fprintf(stderr, "No display for the real-window tests: %s\n", qPrintable(display->failure()));
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        // No session bus: without this, the first menu bar would have the bus library start one by
        // forking, and a forked child of a sanitized program can hang for good in its allocator.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/password-tests-bus");
        if (doubleScale) {
            qputenv("QT_SCALE_FACTOR", "2");
        } else {
            qunsetenv("QT_SCALE_FACTOR");
        }
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
