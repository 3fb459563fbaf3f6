// Finish: writing the screen saver, then the confirmation box.
#include "frmconfirm.h"
#include "frmwizard.h"

#include "checkbox.h"
#include "copyright.h"
#include "hscrollbar.h"
#include "optionbutton.h"
#include "password.h"
#include "picturebox.h"
#include "settingsstore.h"
#include "storecolor.h"
#include "storekeys.h"
#include "textbox.h"
#include "uiservice.h"
#include "valueforms.h"

#include <QDir>

namespace {

// The builder's version: major, minor, revision.
constexpr int kBuilderVersion[] = {1, 0, 2};

QString versionText()
{
    return QStringLiteral("Version %1.%2.%3").arg(kBuilderVersion[0]).arg(kBuilderVersion[1]).arg(kBuilderVersion[2]);
}

// Blanks only, as the password box's key filter refuses them when typed; a
// pasted tab stays part of the password.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString flag(bool on) { return QString::fromLatin1(on ? storekeys::kTrue : storekeys::kFalse); }

} // namespace

frmConfirm* frmWizard::Confirmation() const { return m_confirm.data(); }

qint64 frmWizard::SwatchColorValue() const { return StoreValueFromColor(PictureBoxColor->BackColor()); }

userstore::WriteResult frmWizard::WriteAll(const QVector<StoreWrite>& writes)
{
    // One replacement of the store for the whole screen saver: the engine
    // never finds half of a Finish, even when the builder dies in the middle.
    SettingsBatch batch;
    for (const StoreWrite& write : writes)
        batch.WriteSetting(write.section, write.key, write.text);
    return batch.Commit();
}

QVector<frmWizard::StoreWrite> frmWizard::FinishWrites()
{
    using namespace storekeys;
    QVector<StoreWrite> writes;
    auto data = [&writes](const char* key, const QString& text) {
        writes.append({QString::fromLatin1(kData), QString::fromLatin1(key), text});
    };
    auto ticked = [](const CheckBox* box) { return box->Value() == 1; };

    writes.append({QString::fromLatin1(kCopyright), QString::fromLatin1(kCopyright),
                   QString::fromLatin1(kCopyrightMarker)});
    writes.append({QString::fromLatin1(kVersion), QString::fromLatin1(kVersion), versionText()});

    txtPassword->setText(trimBlanks(txtPassword->Text()));
    if (ticked(chkPassword) && !txtPassword->Text().isEmpty()) {
        data(kPassword, flag(true));
        data(kPasswordValue, PasswordDigest(txtPassword->Text()));
    } else if (ticked(chkPassword) && !StoredPasswordDigest.isEmpty()) {
        data(kPassword, flag(true));
        data(kPasswordValue, StoredPasswordDigest);
    } else {
        data(kPassword, flag(false));
        data(kPasswordValue, QString::fromLatin1(kNoPasswordValue));
    }

    const QString color = FormatZero(SwatchColorValue());
    if (optBkgColor->Value()) {
        data(kBackground, QString::fromLatin1(kColor));
        data(kBackgroundColor, color);
    } else if (optBkgImage->Value()) {
        data(kBackground, QString::fromLatin1(kImage));
        data(kBackgroundImageFileName, BackgroundName);
        if (optBkgCenteredImage->Value()) {
            data(kBackgroundImage, QString::fromLatin1(kCentered));
            // It fills the screen around the centred picture.
            data(kBackgroundColor, color);
        } else {
            data(kBackgroundImage, QString::fromLatin1(kTiled));
        }
    }

    const QString speed = FormatZero(HScrollSpeed->Value());
    if (optForeImage->Value()) {
        data(kForeground, QString::fromLatin1(kImage));
        data(kForegroundImageFileName, ForegroundName);
        data(kImageSpeed, speed);
        data(kImageStep, FormatHashHashZero(txtImageStep->Text()));
        data(kForegroundVaporTrail, flag(optForeVaporTrail->Value()));
    } else if (optForeSlideShow->Value()) {
        data(kForeground, QString::fromLatin1(kSlideshow));
        data(kSlideShowSeconds, FormatHashHashZero(txtSlideShowSeconds->Text()));
        data(kForegroundImageFileName, SlideShowDir);
        data(kSlideShowFit, flag(ticked(chkSlideShowFit)));
    } else if (optForeMovie->Value()) {
        data(kForeground, QString::fromLatin1(kMovie));
        data(kForegroundImageFileName, ForegroundName);
        data(kImageSpeed, speed);
        if (optMovieCenter->Value()) {
            data(kForegroundMovieCentered, flag(true));
        } else {
            data(kForegroundMovieCentered, flag(false));
            data(kImageStep, FormatHashHashZero(txtImageStep->Text()));
        }
    } else {
        data(kForeground, QString::fromLatin1(kNone));
    }

    if (chkNoSound->Value() == 0) {
        data(kSound, flag(true));
        data(kSelectedSound, SoundName);
        data(kRepeatSound, flag(ticked(chkRepeatSound)));
    } else {
        data(kSound, flag(false));
    }
    return writes;
}

void frmWizard::Finish()
{
    m_finishing = true;
    const userstore::WriteResult written = WriteAll(FinishWrites());
    if (!written.ok()) {
        // The earlier screen saver is as it was. The wizard stays open on this
        // step with every choice, so that the user can make room and finish
        // again.
        m_finishing = false;
        m_ui.MsgBox(QStringLiteral("The Screen Saver has not been created: its settings could not "
                                   "be saved in %1 (%2). Nothing was changed. Please correct "
                                   "this and press Finish again.")
                        .arg(QDir::toNativeSeparators(StoreFilePath()), userstore::describe(written)),
                    QStringLiteral("Error"), this);
        return;
    }
    // The unload closes the other builder windows and saves the placement.
    Unload();
    if (!ReadSetting(QString::fromLatin1(storekeys::kSettings),
                     QString::fromLatin1(storekeys::kConfirmScreen), QString())
             .isEmpty()) {
        emit ended();
        return;
    }
    // The only window left: the run ends when it closes.
    m_confirm = new frmConfirm();
    m_confirm->setAttribute(Qt::WA_DeleteOnClose);
    m_confirm->setWindowModality(Qt::ApplicationModal);
    connect(m_confirm, &Form::unloaded, this, &frmWizard::ended);
    m_confirm->Form_Load();
    m_confirm->Show(false);
}
