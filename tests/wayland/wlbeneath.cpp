// A user's ordinary Wayland window for the tests: a plain toplevel that
// prints each key, key release and click it receives on standard output
// ("key a", "release a", "click"), and "shown" once it is up.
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
    window.setStyleSheet(QStringLiteral("background: white"));
    window.resize(400, 300);
    window.show();
    return QApplication::exec();
}
