// GNOME's settings that the screen saver reads, through GIO. GIO (and the
// five libraries it brings) is loaded only when asked, on GNOME: linked, it
// cost every start of both programs about 1.5 ms.
#include "gnomesettings.h"

#include <dlfcn.h>

#include <cstring>
#include <type_traits>

namespace {

// The few GIO and GLib functions used, by their C signatures.
struct Gio {
    void* (*sourceDefault)();
    void* (*sourceLookup)(void*, const char*, int);
    int (*hasKey)(void*, const char*);
    void (*schemaUnref)(void*);
    void* (*settingsNewFull)(void*, void*, const char*);
    int (*getBoolean)(void*, const char*);
    char** (*getStrv)(void*, const char*);
    void (*strfreev)(char**);
    void (*objectUnref)(void*);
};

bool load(Gio& gio)
{
    void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    const auto take = [library](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
        return function != nullptr;
    };
    // Left loaded: GLib's type system cannot be unloaded.
    return take(gio.sourceDefault, "g_settings_schema_source_get_default") &&
           take(gio.sourceLookup, "g_settings_schema_source_lookup") &&
           take(gio.hasKey, "g_settings_schema_has_key") &&
           take(gio.schemaUnref, "g_settings_schema_unref") &&
           take(gio.settingsNewFull, "g_settings_new_full") &&
           take(gio.getBoolean, "g_settings_get_boolean") &&
           take(gio.getStrv, "g_settings_get_strv") && take(gio.strfreev, "g_strfreev") &&
           take(gio.objectUnref, "g_object_unref");
}

} // namespace

bool GnomeLetsXProgramsHoldTheKeyboard()
{
    Gio gio{};
    if (!load(gio))
        return false;
    void* source = gio.sourceDefault();
    // Absent where mutter's schemas are not installed: nothing to read.
    void* schema = source ? gio.sourceLookup(source, "org.gnome.mutter.wayland", 1) : nullptr;
    if (!schema)
        return false;
    bool allowed = false;
    if (gio.hasKey(schema, "xwayland-allow-grabs") && gio.hasKey(schema, "xwayland-grab-access-rules")) {
        void* settings = gio.settingsNewFull(schema, nullptr, nullptr);
        char** rules = gio.getStrv(settings, "xwayland-grab-access-rules");
        // The rules name a window's class or name; the engine's is its
        // program's name.
        bool named = false;
        for (char** rule = rules; rule && *rule; ++rule)
            named = named || std::strcmp(*rule, "Lumifram") == 0;
        allowed = gio.getBoolean(settings, "xwayland-allow-grabs") && named;
        gio.strfreev(rules);
        gio.objectUnref(settings);
    }
    gio.schemaUnref(schema);
    return allowed;
}
