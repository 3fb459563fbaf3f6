// Drives the builder's Background and Foreground pages for the benchmark
// scripts, with scripted file dialogs (nothing waits for a user):
//   builder_pages_probe pick PHOTO RUNS   picks PHOTO as the background RUNS
//       times, each beside a bare scaled decode of it to the preview's size;
//       prints both medians (ms), their ratio and the peak RSS (MB)
//   builder_pages_probe movie MOVIE       picks MOVIE as the foreground and
//       keeps its preview playing until killed
#include "backgroundpage.h"
#include "controls/commandbutton.h"
#include "controls/optionbutton.h"
#include "foregroundpage.h"
#include "frmwizard.h"
#include "media/activemovie.h"
#include "pictures/picturebox.h"
#include "uiservice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A page's control, found by name as a user would find it by its caption.
template <class T>
T* control(const QObject& page, const char* name)
{
    return page.findChild<T*>(QString::fromLatin1(name));
}

void goTo(frmWizard& form, int step)
{
    while (form.CurrentStep < step)
        form.cmdNav(3)->press();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    RecordingUiService ui;
    frmWizard form(ui);
    auto* ImageBackground = control<ImageBox>(form.Background(), "ImageBackground");
    auto* optBkgImage = control<OptionButton>(form.Background(), "optBkgImage");
    auto* cmdBkgImage = control<CommandButton>(form.Background(), "cmdBkgImage");
    auto* optForeMovie = control<OptionButton>(form.Foreground(), "optForeMovie");
    auto* cmdPreviewMovie = control<CommandButton>(form.Foreground(), "cmdPreviewMovie");
    auto* ActiveMovie1 = control<ActiveMovie>(form.Foreground(), "ActiveMovie1");
    form.Form_Load();
    form.show();
    QApplication::processEvents();

    if (mode == QLatin1String("pick")) {
        const int runs = argc > 3 ? atoi(argv[3]) : 5;
        goTo(form, 2);
        QApplication::processEvents();
        const QSize previewSize = ImageBackground->size();
        std::vector<double> picks, bare;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            QImageReader reader(file);
            reader.setAutoTransform(true);
            // The photo as large as fits in the preview, its proportions kept.
            QSize shown = reader.size();
            if (reader.transformation() & QImageIOHandler::TransformationRotate90)
                shown.transpose();
            reader.setScaledSize(shown.scaled(previewSize, Qt::KeepAspectRatio));
            const QImage image = reader.read();
            bare.push_back(timer.nsecsElapsed() / 1e6);
            if (image.isNull())
                return 3;

            // Pick to preview painted: the dialog answers at once, the
            // preview is painted before the clock stops.
            ui.openAnswers = {file};
            timer.restart();
            if (i == 0)
                optBkgImage->click();
            else
                cmdBkgImage->click();
            ImageBackground->repaint();
            picks.push_back(timer.nsecsElapsed() / 1e6);
            if (ImageBackground->Picture().isNull() || !ui.messages.isEmpty())
                return 4;
        }
        std::printf("pick to preview painted: median %.1f ms; bare scaled decode: median %.1f ms; "
                    "ratio %.2f; peak RSS %.1f MB\n",
                    median(picks), median(bare), median(picks) / median(bare), peakRssKb() / 1024.0);
        return 0;
    }

    goTo(form, 3);
    ui.openAnswers = {file};
    optForeMovie->click();
    if (!ui.messages.isEmpty())
        return 4;
    cmdPreviewMovie->click();
    // Played again at each end, as a user pressing the button again would.
    QObject::connect(ActiveMovie1, &ActiveMovie::StateChange, &form, [=] {
        if (ActiveMovie1->CurrentState() == PlayState::Stopped)
            cmdPreviewMovie->click();
    });
    return QApplication::exec();
}
