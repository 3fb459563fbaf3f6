// A user's ordinary Wayland window for the tests: a plain toplevel that
// prints each key, key release and click it receives on standard output
// ("key a", "release a", "click"), and "shown" once it is up. With the
// argument "popup", on X (QT_QPA_PLATFORM=xcb), it is an X program's pop-up
// instead: a red override-redirect window, as menus and tooltips are.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>

namespace
{
class Beneath : public QWidget
{
public:
    Beneath() { setWindowTitle(QStringLiteral("beneath")); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString text =
            event->text().isEmpty() ? QString::number(event->key()) : event->text();
        std::printf("key %s\n", qPrintable(text));
        std::fflush(stdout);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (event->isAutoRepeat())
            return;
        const QString text =
            event->text().isEmpty() ? QString::number(event->key()) : event->text();
        std::printf("release %s\n", qPrintable(text));
        std::fflush(stdout);
    }
    void mousePressEvent(QMouseEvent*) override
    {
        std::printf("click\n");
        std::fflush(stdout);
    }
    void paintEvent(QPaintEvent*) override {}
    void showEvent(QShowEvent*) override
    {
        std::printf("shown\n");
        std::fflush(stdout);
    }
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Beneath window;
    const bool popup = argc > 1 && qstrcmp(argv[1], "popup") == 0;
    if (popup)
        window.setWindowFlags(Qt::ToolTip | Qt::BypassWindowManagerHint);
    window.setStyleSheet(popup ? QStringLiteral("background: red") : QStringLiteral("background: white"));
    window.setGeometry(100, 100, 400, 300);
    window.show();
    return QApplication::exec();
}
