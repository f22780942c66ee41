// The main() of every test program: a QGuiApplication (offscreen unless told otherwise), so that
// fonts and font metrics work in tests, then GoogleTest. Test programs that link the widgets (the
// view's) get a QApplication, which is a QGuiApplication too.
#ifdef PASSWORD_WITH_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TestApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
