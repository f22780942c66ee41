// The main() of the real-window tests: each test program gets a private X display with a window
// manager, then a QApplication on it, then GoogleTest. ctest runs every test in a program of its own.
#include "desktop_user/xdisplay.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A failed story leaves a picture of the screen where the developer asked for one: taken at its first
// failure, while the windows it is about still show.
class FailureShots : public testing::EmptyTestEventListener
{
public:
    explicit FailureShots(QString folder) : m_folder(std::move(folder)) {}

    // The test's name is kept here: gtest holds its own lock while it reports a result.
    void OnTestStart(const testing::TestInfo& test) override
    {
        m_file = QStringLiteral("%1.%2.png").arg(test.test_suite_name(), test.name());
    }
    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (!result.failed() || m_file.isEmpty() || !QGuiApplication::primaryScreen()) {
            return;
        }
        QDir().mkpath(m_folder);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(m_folder).filePath(m_file));
        m_file.clear(); // the first failure's picture is the one that shows what went wrong
    }

private:
    QString m_folder;
    QString m_file; // empty once this test's picture is taken
};

} // namespace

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
    if (const QString shots = qEnvironmentVariable("PASSWORD_TEST_SCREENSHOTS"); !shots.isEmpty() && display) {
        testing::UnitTest::GetInstance()->listeners().Append(new FailureShots(shots));
    }
    return RUN_ALL_TESTS();
}
