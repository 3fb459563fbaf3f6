// Finish: writing the screen saver, then the confirmation box.
#include "frmconfirm.h"
#include "frmwizard.h"

#include "backgroundpage.h"
#include "copyright.h"
#include "effectspage.h"
#include "enginepreview.h"
#include "foregroundpage.h"
#include "passwordpage.h"
#include "settingsstore.h"
#include "soundpage.h"
#include "storekeys.h"
#include "uiservice.h"

#include <QDir>

namespace {

// The builder's version: major, minor, revision.
constexpr int kBuilderVersion[] = {1, 0, 2};

QString versionText()
{
    return QStringLiteral("Version %1.%2.%3").arg(kBuilderVersion[0]).arg(kBuilderVersion[1]).arg(kBuilderVersion[2]);
}

} // namespace

frmConfirm* frmWizard::Confirmation() const { return m_confirm.data(); }

userstore::WriteResult frmWizard::WriteAll(const StoreWrites& writes)
{
    // One replacement of the store for the whole screen saver: the engine
    // never finds half of a Finish, even when the builder dies in the middle.
    SettingsBatch batch;
    for (const StoreWrite& write : writes)
        batch.WriteSetting(write.section, write.key, write.text);
    return batch.Commit();
}

StoreWrites frmWizard::FinishWrites() { return ChoiceWrites(true); }

StoreWrites frmWizard::PreviewWrites() { return ChoiceWrites(false); }

StoreWrites frmWizard::ChoiceWrites(bool withPassword)
{
    using namespace storekeys;
    StoreWrites writes;
    writes.append({QString::fromLatin1(kCopyright), QString::fromLatin1(kCopyright),
                   QString::fromLatin1(kCopyrightMarker)});
    writes.append({QString::fromLatin1(kVersion), QString::fromLatin1(kVersion), versionText()});
    if (withPassword) {
        m_password->AddWrites(writes);
    } else {
        AddNoPassword(writes);
    }
    m_background->AddWrites(writes);
    m_foreground->AddWrites(writes);
    m_effects->AddWrites(writes, m_foreground->Kind());
    m_sound->AddWrites(writes);
    return writes;
}

void frmWizard::Preview()
{
    if (!m_preview) {
        m_preview = new EnginePreview(this);
        // Back to the wizard, as it was.
        connect(m_preview, &EnginePreview::ended, this, [this] {
            raise();
            activateWindow();
        });
    }
    QString problem;
    if (!m_preview->Start(PreviewWrites(), problem))
        m_ui.MsgBox(QStringLiteral("The preview could not be started (%1).").arg(problem),
                    QStringLiteral("Error"), this);
}

void frmWizard::Finish()
{
    if (!m_password->Confirm()) {
        ShowStep(1);
        return;
    }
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
    m_confirm->Show();
}
