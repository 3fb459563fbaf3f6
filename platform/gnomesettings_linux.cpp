// GNOME's settings that the screen saver reads, through GIO; apart from the
// Qt files, as GIO's headers use names that Qt's keywords take.
#include "gnomesettings.h"

#include <gio/gio.h>

#include <cstring>

bool GnomeLetsXProgramsHoldTheKeyboard()
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, "org.gnome.mutter.wayland", TRUE) : nullptr;
    if (!schema)
        return false;
    bool allowed = false;
    if (g_settings_schema_has_key(schema, "xwayland-allow-grabs") &&
        g_settings_schema_has_key(schema, "xwayland-grab-access-rules")) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        gchar** rules = g_settings_get_strv(settings, "xwayland-grab-access-rules");
        // The rules name a window's class or name; the engine's is its
        // program's name.
        bool named = false;
        for (gchar** rule = rules; rule && *rule; ++rule)
            named = named || std::strcmp(*rule, "Lumifram") == 0;
        allowed = g_settings_get_boolean(settings, "xwayland-allow-grabs") && named;
        g_strfreev(rules);
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return allowed;
}
