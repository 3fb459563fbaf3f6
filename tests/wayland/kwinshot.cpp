// The tests' pictures of a KWin session: the whole workspace, cursor drawn
// in, through KWin's org.kde.KWin.ScreenShot2 on the session bus (offered to
// any client while KWIN_SCREENSHOT_NO_PERMISSION_CHECKS is set).
//   kwinshot FILE.png
//       writes the picture
//   kwinshot --cover RRGGBB X,Y [X,Y...] -- PROGRAM ARGS...
//       for bench/: starts PROGRAM, takes pictures until every point shows
//       the colour, prints "covered MS" (from the start), then ends it
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QVariantMap>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace
{
// One picture of the workspace; null if KWin gave none.
QImage capture()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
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
        std::fprintf(stderr, "kwinshot: %s\n", qPrintable(reply.errorMessage()));
    reader.join(); // every copy of the pipe's other end is closed by now
    close(fds[0]);
    const QVariantMap info = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    const int width = info.value(QStringLiteral("width")).toInt();
    const int height = info.value(QStringLiteral("height")).toInt();
    const int stride = info.value(QStringLiteral("stride")).toInt();
    if (width <= 0 || height <= 0 || data.size() < qsizetype(stride) * height)
        return {};
    // KWin's format 6: QImage::Format_ARGB32_Premultiplied.
    return QImage(reinterpret_cast<const uchar*>(data.constData()), width, height, stride,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--cover")) {
        const QRgb colour = qRgb(0, 0, 0) | arguments.value(1).toUInt(nullptr, 16);
        const int split = int(arguments.indexOf(QStringLiteral("--")));
        if (split < 3)
            return 2;
        QList<QPoint> points;
        for (const QString& point : arguments.mid(2, split - 2))
            points.append(QPoint(point.section(',', 0, 0).toInt(), point.section(',', 1, 1).toInt()));
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        // The program runs on the session's own platform, not this one's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        QElapsedTimer since;
        since.start();
        program.start(arguments.value(split + 1), arguments.mid(split + 2));
        qint64 covered = -1;
        while (covered < 0 && since.elapsed() < 20000) {
            const QImage image = capture();
            bool all = !image.isNull();
            for (const QPoint& point : points)
                all = all && image.valid(point) && (image.pixel(point) | 0xff000000u) == colour;
            if (all)
                covered = since.elapsed();
        }
        std::printf("covered %lld\n", static_cast<long long>(covered));
        program.kill();
        program.waitForFinished(5000);
        return covered < 0 ? 1 : 0;
    }
    if (argc < 2)
        return 2;
    const QImage image = capture();
    if (image.isNull()) {
        std::fprintf(stderr, "kwinshot: no picture\n");
        return 1;
    }
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
