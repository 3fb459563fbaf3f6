#pragma once

// A wizard on a store of the test's own, its message boxes and dialogs
// recorded: what each wizard suite's own fixture starts from.
#include "fakemedia.h"
#include "frmwizard.h"
#include "testsupport.h"
#include "uiservice.h"

#include <QDir>
#include <QMap>
#include <QStringList>

#include <memory>
#include <optional>

struct WizardFixture {
    // A recording stand-in in the media library's place, for suites that do
    // not test playback: made before the form and outliving its players.
    std::optional<RecordingMediaPlayers> media;
    TestStore store;
    RecordingUiService ui;
    std::unique_ptr<frmWizard> form;
    QString startFolder = QDir::currentPath();
    bool loaded = false;

    explicit WizardFixture(bool recordMedia) { if (recordMedia) media.emplace(); }
    ~WizardFixture()
    {
        form.reset();
        // A chooser makes the picked file's folder the current one.
        QDir::setCurrent(startFolder);
    }
    WizardFixture(const WizardFixture&) = delete;
    WizardFixture& operator=(const WizardFixture&) = delete;

    // Makes the form and runs its start-up, over a colour screen saver with
    // the `saved` keys (none: a first run).
    void load(const QMap<QString, QString>& saved = {})
    {
        if (!saved.isEmpty())
            store.writeColourSaver(saved);
        form = std::make_unique<frmWizard>(ui);
        loaded = form->Form_Load();
    }
    // Next or Back until the step shows.
    void goTo(int step)
    {
        while (form->CurrentStep < step)
            form->cmdNav(3)->press();
        while (form->CurrentStep > step)
            form->cmdNav(2)->press();
    }
    // The message boxes' texts, each followed by its title where it is not
    // "Error".
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& m : ui.messages) {
            texts << m.text;
            if (m.title != QLatin1String("Error"))
                texts << QStringLiteral("<title %1>").arg(m.title);
        }
        return texts;
    }
};
