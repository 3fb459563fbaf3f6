/* The layer shell's requests for C++ code: its generated header names an
 * argument `namespace`, which C++ cannot read, so only this C file includes it. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct wl_interface;
struct wl_output;
struct wl_surface;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

const struct wl_interface* lumiframe_layer_shell_interface(void);

enum { LUMIFRAME_LAYER_OVERLAY = 3 };
enum {
    LUMIFRAME_ANCHOR_ALL_EDGES = 1 | 2 | 4 | 8 /* top, bottom, left, right */
};
enum { LUMIFRAME_KEYBOARD_NONE = 0, LUMIFRAME_KEYBOARD_EXCLUSIVE = 1 };

struct lumiframe_layer_listener {
    void (*configure)(void* data, uint32_t serial, uint32_t width, uint32_t height);
    void (*closed)(void* data);
};

/* `listener` and `data` must outlive the layer surface. */
struct zwlr_layer_surface_v1* lumiframe_layer_surface_new(struct zwlr_layer_shell_v1* shell,
                                                          struct wl_surface* surface,
                                                          struct wl_output* output, uint32_t layer,
                                                          const char* name,
                                                          const struct lumiframe_layer_listener* listener,
                                                          void* data);
void lumiframe_layer_surface_set_size(struct zwlr_layer_surface_v1* layer, uint32_t width, uint32_t height);
void lumiframe_layer_surface_set_anchor(struct zwlr_layer_surface_v1* layer, uint32_t anchor);
void lumiframe_layer_surface_set_exclusive_zone(struct zwlr_layer_surface_v1* layer, int32_t zone);
void lumiframe_layer_surface_set_keyboard(struct zwlr_layer_surface_v1* layer, uint32_t interactivity);
void lumiframe_layer_surface_ack_configure(struct zwlr_layer_surface_v1* layer, uint32_t serial);
void lumiframe_layer_surface_destroy(struct zwlr_layer_surface_v1* layer);
/* Version 3 and later have a destructor request; earlier ones only the proxy goes. */
void lumiframe_layer_shell_destroy(struct zwlr_layer_shell_v1* shell, uint32_t version);

#ifdef __cplusplus
}
#endif
