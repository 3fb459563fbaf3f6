/* A program that keeps the session from counting as idle, as a video player
 * does: a small white toplevel with an idle inhibitor on it, for as long as
 * it runs. Prints "inhibiting" once the inhibitor is made and the window
 * shown. */
#define _GNU_SOURCE
#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

/* The four globals stay null until the registry announces them. main tests them together after its
   first roundtrip, so nothing below that test has to check them again. */
static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct xdg_wm_base* wm_base;
static struct zwp_idle_inhibit_manager_v1* inhibit_manager;
/* Turned to 1 by surface_configure and never reset; main waits on it before it gives the surface a
   buffer. */
static int configured;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version)
{
    (void)data;
    (void)version;
    /* Version 1 of each interface is enough for the requests made here, and a compositor that
       announces an interface supports it, so the announced version is ignored. */
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 1);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    else if (strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
        inhibit_manager = wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1);
}
/* Does nothing, but has to exist: libwayland aborts the program when an event arrives whose
   listener entry is null. */
static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static void ping(void* data, struct xdg_wm_base* base, uint32_t serial)
{
    (void)data;
    /* The pong carries the ping's own serial; a client that does not answer may be treated as
       hung. */
    xdg_wm_base_pong(base, serial);
}
static const struct xdg_wm_base_listener wm_base_listener = {ping};

static void surface_configure(void* data, struct xdg_surface* surface, uint32_t serial)
{
    (void)data;
    /* The configure has to be acknowledged before the commit that brings the first buffer. */
    xdg_surface_ack_configure(surface, serial);
    configured = 1;
}
static const struct xdg_surface_listener surface_listener = {surface_configure};

int main(void)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wlinhibit: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* Returns once the compositor has answered everything sent so far, so global() has seen the
       interfaces on offer by then. */
    wl_display_roundtrip(display);
    if (!compositor || !shm || !wm_base || !inhibit_manager) {
        fprintf(stderr, "wlinhibit: the compositor offers no idle inhibitor\n");
        return 1;
    }
    xdg_wm_base_add_listener(wm_base, &wm_base_listener, NULL);
    struct wl_surface* surface = wl_compositor_create_surface(compositor);
    struct xdg_surface* xdg = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg, &surface_listener, NULL);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
    xdg_toplevel_set_title(toplevel, "wlinhibit");
    /* A commit without a buffer asks for the first configure. Attaching a buffer before that
       configure is a protocol error. */
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0) {
    }

    /* Four bytes a pixel: a stride of 400 bytes and a size of 40000. */
    const int width = 100, height = 100, stride = width * 4, size = stride * height;
    const int fd = memfd_create("wlinhibit", MFD_CLOEXEC);
    /* A new memfd is empty, so it is grown to the full size before it is mapped. */
    if (fd < 0 || ftruncate(fd, size) != 0)
        return 1;
    /* Shared, so that the compositor sees what is written here through its own mapping of the
       descriptor. */
    unsigned char* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        return 1;
    /* All bytes 0xff make each XRGB pixel white; the X byte is ignored. */
    memset(pixels, 0xff, size);
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    struct wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, width, height);
    zwp_idle_inhibit_manager_v1_create_inhibitor(inhibit_manager, surface);
    wl_surface_commit(surface);
    /* Waits until the compositor has handled the inhibitor and the commit, so that "inhibiting" is
       not printed too early. */
    wl_display_roundtrip(display);
    printf("inhibiting\n");
    fflush(stdout);
    /* Blocks on events, answering pings, until the connection fails. The inhibitor lasts as long
       as this connection. */
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
