/*
 * Passes layer-shell requests through plain C functions and turns a layer surface's events into
 * calls on the caller's own callback table. Creating a surface allocates a relay that travels as
 * the proxy's user data: events reach the caller through it, and destroying the surface frees it.
 * The setters only forward their values, which the compositor applies when the caller next commits
 * the wl_surface.
 */
#include "layershell.h"

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <stdlib.h>

const struct wl_interface* lumiframe_layer_shell_interface(void) { return &zwlr_layer_shell_v1_interface; }

/* The compositor's events, handed on with the caller's own data. */
struct relay {
    struct zwlr_layer_surface_v1_listener listener; /* first: the proxy's listener is the relay */
    const struct lumiframe_layer_listener* target;
    void* data;
};

static void on_configure(void* data, struct zwlr_layer_surface_v1* layer, uint32_t serial,
                         uint32_t width, uint32_t height)
{
    (void)layer;
    const struct relay* relay = data;
    relay->target->configure(relay->data, serial, width, height);
}

static void on_closed(void* data, struct zwlr_layer_surface_v1* layer)
{
    (void)layer;
    const struct relay* relay = data;
    /* The callback may destroy the surface, which frees the relay, so nothing reads the relay
       after this call. */
    relay->target->closed(relay->data);
}

struct zwlr_layer_surface_v1* lumiframe_layer_surface_new(struct zwlr_layer_shell_v1* shell,
                                                          struct wl_surface* surface,
                                                          struct wl_output* output, uint32_t layer,
                                                          const char* name,
                                                          const struct lumiframe_layer_listener* listener,
                                                          void* data)
{
    struct relay* relay = calloc(1, sizeof *relay);
    /* Out of memory, this returns before any request is sent, so the wl_surface has not been given
       a role. */
    if (!relay)
        return NULL;
    relay->listener.configure = on_configure;
    relay->listener.closed = on_closed;
    relay->target = listener;
    relay->data = data;
    struct zwlr_layer_surface_v1* made =
        zwlr_layer_shell_v1_get_layer_surface(shell, surface, output, layer, name);
    /* libwayland keeps the listener's address, not a copy, so the table sits in the heap relay and
       not on the stack. */
    zwlr_layer_surface_v1_add_listener(made, &relay->listener, relay);
    return made;
}

void lumiframe_layer_surface_set_size(struct zwlr_layer_surface_v1* layer, uint32_t width, uint32_t height)
{
    zwlr_layer_surface_v1_set_size(layer, width, height);
}

void lumiframe_layer_surface_set_anchor(struct zwlr_layer_surface_v1* layer, uint32_t anchor)
{
    zwlr_layer_surface_v1_set_anchor(layer, anchor);
}

void lumiframe_layer_surface_set_exclusive_zone(struct zwlr_layer_surface_v1* layer, int32_t zone)
{
    zwlr_layer_surface_v1_set_exclusive_zone(layer, zone);
}

void lumiframe_layer_surface_set_keyboard(struct zwlr_layer_surface_v1* layer, uint32_t interactivity)
{
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer, interactivity);
}

void lumiframe_layer_surface_ack_configure(struct zwlr_layer_surface_v1* layer, uint32_t serial)
{
    zwlr_layer_surface_v1_ack_configure(layer, serial);
}

void lumiframe_layer_surface_destroy(struct zwlr_layer_surface_v1* layer)
{
    /* Read before the destroy below, which releases the proxy holding this pointer. The caller's
       listener and data are not freed. */
    free(zwlr_layer_surface_v1_get_user_data(layer));
    zwlr_layer_surface_v1_destroy(layer);
}

void lumiframe_layer_shell_destroy(struct zwlr_layer_shell_v1* shell, uint32_t version)
{
    /* A shell bound at version 2 takes the else branch: sending it a request its version lacks
       would be a protocol error. */
    if (version >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION)
        zwlr_layer_shell_v1_destroy(shell);
    else
        wl_proxy_destroy((struct wl_proxy*)shell);
}
