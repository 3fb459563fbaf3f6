#include "frmscreensaverpassword.h"

#include "copyright.h"
#include "files/system.h"
#include "password.h"
#include "passwordcheck.h"
#include "settingsstore.h"
#include "storedchoices.h"
#include "storekeys.h"
#include "timer.h"
#include "twips.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScreen>

#include <cmath>

namespace {
constexpr int kIdleMilliseconds = 30000;

int px(int twipsValue) { return int(std::lround(twips::toPixels(twipsValue))); }
} // namespace

frmScreenSaverPassWord::frmScreenSaverPassWord(QString& passwordHold, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_hold(passwordHold)
{
    setModal(true);
    setFixedSize(px(4065), px(660));
    // A fixed dialog border, without a title bar.
    // Its own background also where it is shown inside the screen saver's window.
    setStyleSheet(QStringLiteral(
        "frmScreenSaverPassWord { border: 2px outset palette(mid); background: palette(window); }"));
    setObjectName(QStringLiteral("frmScreenSaverPassWord"));

    Label1 = new QLabel(QStringLiteral("PassWord"), this);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(9.75);
    labelFont.setBold(true);
    Label1->setFont(labelFont);
    Label1->move(px(240), px(120));
    Label1->adjustSize();

    txtPassword = new QLineEdit(this);
    QFont textFont(QStringLiteral("Arial"));
    textFont.setPointSizeF(12);
    txtPassword->setFont(textFont);
    txtPassword->setGeometry(px(1320), px(120), px(2295), px(375));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(kMaxPasswordLength);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    txtPassword->installEventFilter(this);
    connect(txtPassword, &QLineEdit::textChanged, this, &frmScreenSaverPassWord::txtPassword_Change);

    m_check = new PasswordCheck(this);
    connect(m_check, &PasswordCheck::matched, this, &frmScreenSaverPassWord::Accept);
    connect(m_check, &PasswordCheck::settled, this, [this] {
        if (m_closing && isVisible())
            reject();
    });

    Timer1 = new Timer(this, kIdleMilliseconds, true);
    connect(Timer1, &Timer::fired, this, &frmScreenSaverPassWord::CloseWhenChecked);

    // Load: centred on the screen (its owner makes it topmost, as it does
    // its own window, before it first shows).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

bool frmScreenSaverPassWord::ClosesPrompt(const QString& typedText)
{
    return !typedText.isEmpty() && typedText.at(0).unicode() < 30;
}

void frmScreenSaverPassWord::txtPassword_Change()
{
    // Every change restarts the 30-second countdown.
    Timer1->setEnabled(false);
    Timer1->setInterval(0);
    Timer1->setInterval(kIdleMilliseconds);
    Timer1->setEnabled(true);

    // The builder may have changed the password meanwhile. Only a whole store
    // says so: one that cannot be read at this moment (gone, replaced,
    // unreadable), or that lacks the marker or either password key (emptied,
    // or being rewritten in place by an editor), changes nothing, so that it
    // never unlocks the prompt.
    if (const std::optional<StoreSnapshot> store = StoreSnapshot::Read()) {
        const auto marker = store->value(QLatin1String(storekeys::kCopyright),
                                         QLatin1String(storekeys::kCopyright));
        const auto required = store->value(QLatin1String(storekeys::kData),
                                           QLatin1String(stored::Password.key));
        const auto digest = store->value(QLatin1String(storekeys::kData),
                                         QLatin1String(stored::PasswordValue.key));
        if (marker == QLatin1String(kCopyrightMarker) && required && digest)
            m_hold = *digest;
    }
    if (!PasswordRequiredBy(m_hold)) {
        m_hold.clear();
        accept();
        return;
    }
    m_check->check(txtPassword->text(), m_hold);
}

void frmScreenSaverPassWord::CloseWhenChecked()
{
    if (!m_check->isBusy()) {
        reject();
        return;
    }
    // Nothing typed from now on counts; the answer of the check decides.
    m_closing = true;
    txtPassword->setReadOnly(true);
    Timer1->setEnabled(false);
}

void frmScreenSaverPassWord::TypeAhead(const QKeyEvent& key)
{
    // Shown inside the screen saver's window, a key the text box leaves
    // (Tab, Alt) goes on to that window, which hands it here again.
    if (m_typingAhead)
        return;
    const QScopedValueRollback<bool> typing(m_typingAhead, true);
    QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                   ushort(key.count()));
    QCoreApplication::sendEvent(txtPassword, &copy);
}

bool frmScreenSaverPassWord::Checking() const { return m_check->isBusy(); }

int frmScreenSaverPassWord::ChecksStarted() const { return m_check->started(); }

void frmScreenSaverPassWord::Accept()
{
    if (!isVisible())
        return; // closed without accepting while the check ran
    m_hold.clear();
    accept();
}

void frmScreenSaverPassWord::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activateWindow();
    txtPassword->setFocus();
}

void frmScreenSaverPassWord::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    txtPassword->setFocus();
}

bool frmScreenSaverPassWord::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPassword) {
        if (event->type() == QEvent::KeyPress &&
            ClosesPrompt(static_cast<QKeyEvent*>(event)->text())) {
            CloseWhenChecked();
            return true;
        }
        if (event->type() == QEvent::FocusOut && isVisible())
            txtPassword->setFocus(); // every key goes to the text box
    }
    return QDialog::eventFilter(watched, event);
}
