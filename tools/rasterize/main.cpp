// grumblenook-rasterize: turns one SVG of the game's art into a PNG, at the size the SVG declares (one SVG pixel is
// one texture pixel; the game draws 100 pixels per world unit) or at a size given on the command line.
//
//   grumblenook-rasterize IN.svg OUT.png [WIDTH HEIGHT]
//
// Exits non-zero, naming the file, when the SVG cannot be read or has no size.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: %s IN.svg OUT.png [WIDTH HEIGHT]\n", argv[0]);
    return 2;
  }
  const char* in = argv[1];
  const char* out = argv[2];
  GError* error = nullptr;
  RsvgHandle* svg = rsvg_handle_new_from_file(in, &error);
  if (!svg) {
    std::fprintf(stderr, "%s: cannot read the SVG: %s\n", in, error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return 1;
  }
  double width = 0, height = 0;
  if (argc == 5) {
    width = std::atof(argv[3]);
    height = std::atof(argv[4]);
  } else if (!rsvg_handle_get_intrinsic_size_in_pixels(svg, &width, &height)) {
    std::fprintf(stderr, "%s: the SVG needs width and height in pixels\n", in);
    g_object_unref(svg);
    return 1;
  }
  if (width < 1 || height < 1 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "%s: size %gx%g is out of range (1..8192)\n", in, width, height);
    g_object_unref(svg);
    return 1;
  }
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width + 0.5), static_cast<int>(height + 0.5));
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, width, height};
  bool ok = rsvg_handle_render_document(svg, cr, &viewport, &error);
  cairo_destroy(cr);
  if (!ok) {
    std::fprintf(stderr, "%s: cannot draw the SVG: %s\n", in, error ? error->message : "unknown error");
    if (error) g_error_free(error);
  } else if (cairo_surface_write_to_png(surface, out) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "%s: cannot write %s\n", in, out);
    ok = false;
  }
  cairo_surface_destroy(surface);
  g_object_unref(svg);
  return ok ? 0 : 1;
}
