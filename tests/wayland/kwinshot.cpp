// The tests' pictures of a KWin session: the whole workspace, cursor drawn
// in, through KWin's org.kde.KWin.ScreenShot2 on the session bus (offered to
// any client while KWIN_SCREENSHOT_NO_PERMISSION_CHECKS is set). Writes the
// PNG named as its argument.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return 1;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
        QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureWorkspace"));
    QVariantMap options{{QStringLiteral("include-cursor"), true},
                        {QStringLiteral("native-resolution"), true}};
    call << options << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
    close(fds[1]);
    // KWin may write the picture before it answers: read it meanwhile.
    QByteArray data;
    std::thread reader([&data, fd = fds[0]] {
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            data.append(buffer, int(got));
        }
    });
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    call = QDBusMessage(); // its copy of the pipe's end: the picture's end is then seen
    if (reply.type() != QDBusMessage::ReplyMessage)
        close(fds[0]); // ends the reader: nothing comes
    reader.join();
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "kwinshot: %s\n", qPrintable(reply.errorMessage()));
        return 1;
    }
    const QVariantMap info = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    const int width = info.value(QStringLiteral("width")).toInt();
    const int height = info.value(QStringLiteral("height")).toInt();
    const int stride = info.value(QStringLiteral("stride")).toInt();
    if (width <= 0 || height <= 0 || data.size() < qsizetype(stride) * height) {
        std::fprintf(stderr, "kwinshot: no picture\n");
        return 1;
    }
    // KWin's format 6: QImage::Format_ARGB32_Premultiplied.
    const QImage image(reinterpret_cast<const uchar*>(data.constData()), width, height, stride,
                       QImage::Format_ARGB32_Premultiplied);
    return image.copy().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
