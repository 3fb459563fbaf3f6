/* The tests' keyboard and mouse on a Wayland compositor: one virtual keyboard
 * and one virtual pointer (wlroots' protocols; on KWin its fake input, which
 * it offers to any client while KWIN_WAYLAND_NO_PERMISSION_CHECKS is set), kept for the whole run (a compositor may move the
 * focus whenever a keyboard is added), driven by commands on standard input,
 * one a line; each is answered "ok" on standard output once the compositor
 * has taken it:
 *   type TEXT      presses and releases each character (a-z, 0-9, space)
 *   key NAME       Return, Escape or a single character
 *   down C, up C   the key of the character C pressed, or released
 *   move X Y       the pointer to (X, Y) of the whole layout
 *   by DX DY       the pointer moved by (DX, DY)
 *   alt C          C pressed with Alt held (alt tab: Alt+Tab)
 *   click          the left button pressed and released
 * The layout's size is given as the first two arguments (for move). */
#define _GNU_SOURCE
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "fake-input-client-protocol.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

static struct wl_seat* seat;
static struct zwp_virtual_keyboard_manager_v1* keyboards;
static struct zwlr_virtual_pointer_manager_v1* pointers;
static struct org_kde_kwin_fake_input* fake;
static uint32_t fake_version;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version)
{
    (void)data;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        keyboards = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        pointers = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    else if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        fake_version = version < 4 ? version : 4;
        fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, fake_version);
    }
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

/* The evdev code of a character on a US keyboard; 0 if none. */
static int code_of(char c)
{
    static const char* rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int first[] = {KEY_1, KEY_Q, KEY_A, KEY_Z};
    if (c == ' ')
        return KEY_SPACE;
    for (int row = 0; row < 4; ++row) {
        const char* at = strchr(rows[row], c);
        if (c && at)
            return first[row] + (int)(at - rows[row]);
    }
    return 0;
}

static uint32_t alt_mask;

static int send_keymap(struct zwp_virtual_keyboard_v1* keyboard)
{
    struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    struct xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    struct xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, 0) : NULL;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : NULL;
    if (!text)
        return 0;
    const xkb_mod_index_t alt = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_ALT);
    alt_mask = alt == XKB_MOD_INVALID ? 0 : 1u << alt;
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != (ssize_t)size)
        return 0;
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
    close(fd);
    free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return 1;
}

static struct zwp_virtual_keyboard_v1* keyboard;
static struct zwlr_virtual_pointer_v1* pointer;

static void key_state(int code, uint32_t state)
{
    if (keyboard)
        zwp_virtual_keyboard_v1_key(keyboard, now_ms(), (uint32_t)code, state);
    else
        org_kde_kwin_fake_input_keyboard_key(fake, (uint32_t)code, state);
}

static void press(int code)
{
    key_state(code, WL_KEYBOARD_KEY_STATE_PRESSED);
    key_state(code, WL_KEYBOARD_KEY_STATE_RELEASED);
}

/* The key pressed and released with Alt held. The compositor takes the
 * modifiers' state of a virtual keyboard as told, not from its keys. */
static void press_with_alt(int code)
{
    key_state(KEY_LEFTALT, WL_KEYBOARD_KEY_STATE_PRESSED);
    if (keyboard)
        zwp_virtual_keyboard_v1_modifiers(keyboard, alt_mask, 0, 0, 0);
    press(code);
    key_state(KEY_LEFTALT, WL_KEYBOARD_KEY_STATE_RELEASED);
    if (keyboard)
        zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
}

static void button(uint32_t state)
{
    if (pointer) {
        zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, state);
        zwlr_virtual_pointer_v1_frame(pointer);
    } else {
        org_kde_kwin_fake_input_button(fake, BTN_LEFT, state);
    }
}

int main(int argc, char** argv)
{
    const uint32_t width = argc > 2 ? (uint32_t)atoi(argv[1]) : 1920;
    const uint32_t height = argc > 2 ? (uint32_t)atoi(argv[2]) : 1080;
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wlinput: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (seat && keyboards && pointers) {
        keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboards, seat);
        pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, seat);
        if (!send_keymap(keyboard)) {
            fprintf(stderr, "wlinput: no keymap\n");
            return 1;
        }
    } else if (fake) {
        /* KWin's keys are evdev codes read through the seat's own keymap. */
        org_kde_kwin_fake_input_authenticate(fake, "wlinput", "the tests' keyboard and mouse");
    } else {
        fprintf(stderr, "wlinput: the compositor offers no virtual keyboard or pointer\n");
        return 1;
    }
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);

    char line[512];
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\n")] = 0;
        int x = 0, y = 0;
        if (strncmp(line, "type ", 5) == 0) {
            for (const char* c = line + 5; *c; ++c) {
                if (code_of(*c))
                    press(code_of(*c));
            }
        } else if (strcmp(line, "key Return") == 0) {
            press(KEY_ENTER);
        } else if (strcmp(line, "key Escape") == 0) {
            press(KEY_ESC);
        } else if (strcmp(line, "alt tab") == 0) {
            press_with_alt(KEY_TAB);
        } else if (strncmp(line, "alt ", 4) == 0 && code_of(line[4])) {
            press_with_alt(code_of(line[4]));
        } else if (strncmp(line, "down ", 5) == 0 && code_of(line[5])) {
            key_state(code_of(line[5]), WL_KEYBOARD_KEY_STATE_PRESSED);
        } else if (strncmp(line, "up ", 3) == 0 && code_of(line[3])) {
            key_state(code_of(line[3]), WL_KEYBOARD_KEY_STATE_RELEASED);
        } else if (strncmp(line, "key ", 4) == 0 && code_of(line[4])) {
            press(code_of(line[4]));
        } else if (sscanf(line, "move %d %d", &x, &y) == 2) {
            if (pointer) {
                zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)x, (uint32_t)y,
                                                        width, height);
                zwlr_virtual_pointer_v1_frame(pointer);
            } else {
                org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int(x),
                                                                wl_fixed_from_int(y));
            }
        } else if (sscanf(line, "by %d %d", &x, &y) == 2) {
            if (pointer) {
                zwlr_virtual_pointer_v1_motion(pointer, now_ms(), wl_fixed_from_int(x),
                                               wl_fixed_from_int(y));
                zwlr_virtual_pointer_v1_frame(pointer);
            } else {
                org_kde_kwin_fake_input_pointer_motion(fake, wl_fixed_from_int(x), wl_fixed_from_int(y));
            }
        } else if (strcmp(line, "click") == 0) {
            button(WL_POINTER_BUTTON_STATE_PRESSED);
            button(WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            printf("unknown %s\n", line);
            fflush(stdout);
            continue;
        }
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "wlinput: the compositor closed the connection\n");
            return 1;
        }
        printf("ok\n");
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
