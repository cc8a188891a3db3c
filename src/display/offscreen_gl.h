// An OpenGL context with no window: EGL on Mesa's surfaceless platform, drawing into a
// framebuffer object. The command line, the PDF report and the tests capture the 3-D
// picture through it on a machine with no X server and no DISPLAY.
//
// Why not OSMesa: libOSMesa exports its own gl* entry points, and in a process that also
// loads QtGui (which links the GLVND libOpenGL) the calls go to whichever library the
// dynamic linker met first, so nothing is drawn. EGL and libOpenGL share one dispatch.
#pragma once

#include <memory>
#include <string>

#include "raster/argb_image.h"

class QOpenGLContext;
class QSurface;

namespace qm::display {

//! A compatibility-profile OpenGL context (2.1 or later, so the OpenGL 1.1 calls of the
//! renderers work), made current with no surface and bound to a framebuffer object with an
//! RGBA8 colour and a 16-bit depth renderbuffer of the requested size.
//!
//! The context is current on the creating thread after Create(); MakeCurrent() binds it
//! again (for example after a GUI context took over). The destructor frees every EGL and
//! GL resource it owns; when the context was current, no context is current afterwards
//! (CurrentGlContextGuard brings back the one before), otherwise the current one stays.
class OffscreenGlContext {
 public:
  //! Largest framebuffer side accepted, in pixels (the driver may allow less).
  static constexpr int kMaxSide = 8192;

  //! A context with a width × height framebuffer, made current. Returns null and puts a
  //! sentence into `*error` (when given) when EGL, the surfaceless platform, a suitable
  //! configuration, the context, the framebuffer entry points or a complete framebuffer
  //! are not available, or when the size is not 1 … kMaxSide on each side.
  static std::unique_ptr<OffscreenGlContext> Create(int width, int height, std::string* error);

  //! True when the EGL library offers Mesa's surfaceless platform and its display can be
  //! initialised: the precondition of Create() that a machine may lack.
  static bool SurfacelessPlatformAvailable(std::string* why = nullptr);

  ~OffscreenGlContext();
  OffscreenGlContext(const OffscreenGlContext&) = delete;
  OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

  //! Makes the context current on the calling thread with its framebuffer bound.
  bool MakeCurrent();

  //! Gives the framebuffer a new size (1 … kMaxSide on each side). On failure the old size
  //! stays and `*error` says why.
  bool Resize(int width, int height, std::string* error);

  int Width() const { return width_; }
  int Height() const { return height_; }

  //! GL_RENDERER of the context ("llvmpipe …" with Mesa's software renderer).
  std::string Renderer() const;

  //! The framebuffer as an ARGB picture, rows top-down (glReadPixels reads bottom-up).
  //! Call with this context current, after drawing.
  raster::ArgbImage ReadPixels() const;

 private:
  struct Impl;
  explicit OffscreenGlContext(std::unique_ptr<Impl> impl);
  bool AllocateFramebuffer(int width, int height, std::string* error);

  std::unique_ptr<Impl> impl_;
  int width_ = 0;
  int height_ = 0;
};

//! Sets aside the OpenGL context current on the calling thread and makes it current again
//! when the guard goes out of scope, so that a passing offscreen render leaves another
//! view's context in place. A Qt context (QOpenGLContext, a GLX one on X11 included) is
//! released for the guard's lifetime: GLVND lets only one window-system API own a
//! thread's current context, and EGL refuses to bind while GLX does. A bare EGL context
//! is remembered and rebound. With no context current before, none is afterwards.
class CurrentGlContextGuard {
 public:
  CurrentGlContextGuard();
  ~CurrentGlContextGuard();
  CurrentGlContextGuard(const CurrentGlContextGuard&) = delete;
  CurrentGlContextGuard& operator=(const CurrentGlContextGuard&) = delete;

 private:
  QOpenGLContext* qtContext_ = nullptr;
  QSurface* qtSurface_ = nullptr;
  void* display_ = nullptr;
  void* draw_ = nullptr;
  void* read_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace qm::display
