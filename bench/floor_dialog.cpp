// The floor for the builder's start-up: a bare Qt program that shows a fixed
// dialog of the wizard's size at the wizard's place, with the wizard's first
// question as a label at the same spot.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Floor"));
    dialog.setFixedSize(477, 337);
    dialog.move(131, 121);
    QLabel label(QStringLiteral("The Screen Saver Lumiframe will guide you by asking a series of questions.  "
                                "After answering each question press \"Next\".  When you are done press FINISH."),
                 &dialog);
    label.setWordWrap(true);
    label.setGeometry(180, 14, 264, 58);
    QPushButton next(QStringLiteral("Next >"), &dialog);
    next.setGeometry(303, 307, 73, 21);
    dialog.show();
    return QApplication::exec();
}
