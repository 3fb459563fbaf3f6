/*
 * Holds the builder's visible texts in one table keyed by number and looks them up. LoadResString
 * is the way in: it fetches the table, which is built at the first call and never changed
 * afterwards, and hands back the text found or nothing. A caller can therefore tell an unknown
 * number from a text.
 */
#include "stringtable.h"

#include <QHash>

namespace {

// Line breaks in the texts are CR LF.
const QHash<int, QString>& table()
{
    // Built once, at the first call; the language makes that first initialisation safe across
    // threads. Each number must appear once, since a hash keeps a single text per key. An
    // ampersand in a button text marks the letter after it as the shortcut key.
    static const QHash<int, QString> texts = {
        {101, QStringLiteral("Cancel")},
        {102, QStringLiteral("< &Back")},
        {103, QStringLiteral("&Next >")},
        {104, QStringLiteral("&Finish")},
        {1000, QStringLiteral("Introduction")},
        {1001, QStringLiteral("The Screen Saver Lumiframe will guide you by asking a series of questions.  "
                              "After answering each question press \"Next\".  When you are done press FINISH.")},
        {1002, QStringLiteral("&Skip this screen in the future.")},
        {2000, QStringLiteral("Password")},
        {2001, QStringLiteral("Do you want a password requirement to stop the screen saver?")},
        {2002, QStringLiteral("Background")},
        {2003, QStringLiteral("What do you want in the Background?")},
        {2004, QStringLiteral("Foreground")},
        {2005, QStringLiteral("What do you want in the Foreground?")},
        {2006, QStringLiteral("Effects")},
        {2007, QStringLiteral("What Special Effects do you want for the Foreground Image?")},
        {2008, QStringLiteral("Sound")},
        {2009, QStringLiteral("What Sound would you like?")},
        {3000, QStringLiteral("Finished!")},
        {3001, QStringLiteral("The Screen Saver Lumiframe is finished collecting information.\r\n\r\n_")},
        {3002, QStringLiteral("To build your Screen Saver, press Finish!")},
        {3003, QStringLiteral("Save current settings as default")},
        {10000, QStringLiteral("Screen Saver Created")},
        {10001, QStringLiteral("The Screen Saver has been created!")},
        {10002, QStringLiteral("Don't show this dialog in the future. ")},
        {10003, QStringLiteral("OK")},
        {20000, QStringLiteral("(None)")},
        {30000, QStringLiteral("Incomplete Data.")},
        {30001, QStringLiteral("You must ... before you can continue.")},
    };
    return texts;
}

} // namespace

std::optional<QString> LoadResString(int id)
{
    // A reference, so the table is not copied for a lookup.
    const auto& texts = table();
    const auto it = texts.constFind(id);
    // The end check must come before the iterator is read: 101 gives "Cancel", while 105 has no
    // entry and gives nullopt.
    if (it == texts.cend())
        return std::nullopt;
    return *it;
}
