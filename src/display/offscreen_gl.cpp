/*
 * Provides OpenGL compatibility contexts that need no window, using EGL's surfaceless platform,
 * and reads their picture back as a top-down ARGB image. Drawing goes to a framebuffer object,
 * since such a context has no surface of its own. All contexts share one reference-counted EGL
 * display, and each Impl owns its context, its buffers and one display reference, which its
 * destructor gives back on early failures too. Create leaves the new context current; later
 * drawing and reading need MakeCurrent if another context took its place. CurrentGlContextGuard
 * puts the thread's former context back after such work.
 */
#include "display/offscreen_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <QOpenGLContext>
#include <QSurface>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace qm::display {

namespace {

// The surfaceless display is one per process: eglTerminate would pull it from under every
// other context on it, so it is initialised with the first context and terminated with
// the last.
std::mutex displayMutex;
// Both variables are accessed under displayMutex. sharedDisplay is valid exactly while
// displayUsers is above zero.
EGLDisplay sharedDisplay = EGL_NO_DISPLAY;
int displayUsers = 0;

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// eglGetError also resets the error, so this has to run directly after the failing call and once
// per failure.
std::string EglErrorText(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ").";
}

// Looks for `name` as a whole word in a space-separated list. A plain substring search would find
// EGL_KHR_image inside EGL_KHR_image_base; the character after the hit rules that out and the
// search goes on behind it. A null list counts as empty.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    const bool startOk = p == list || p[-1] == ' ';
    const bool endOk = p[n] == ' ' || p[n] == '\0';
    if (startOk && endOk) return true;
  }
  return false;
}

// Each successful call must be paired with one ReleaseDisplay. The lock is held through the
// initialisation, so two threads creating their first contexts cannot both initialise the display.
EGLDisplay AcquireDisplay(std::string* error) {
  std::lock_guard lock(displayMutex);
  if (displayUsers > 0) {
    ++displayUsers;
    return sharedDisplay;
  }
  // Without a display this asks for the client extensions, which can be read before any display
  // exists. An EGL that does not support the query returns null, and HasExtension then reports the
  // platform as absent.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    SetError(error,
             "The EGL library offers no surfaceless platform (EGL_MESA_platform_surfaceless).");
    return EGL_NO_DISPLAY;
  }
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    SetError(error, "The EGL library has no eglGetPlatformDisplayEXT.");
    return EGL_NO_DISPLAY;
  }
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    SetError(error, EglErrorText("eglGetPlatformDisplayEXT(surfaceless)"));
    return EGL_NO_DISPLAY;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    SetError(error, EglErrorText("eglInitialize"));
    return EGL_NO_DISPLAY;
  }
  // Published after eglInitialize has succeeded, so a failed attempt leaves the count at zero and
  // the next caller starts afresh.
  sharedDisplay = display;
  displayUsers = 1;
  return display;
}

void ReleaseDisplay() {
  std::lock_guard lock(displayMutex);
  // The first test keeps the count from going below zero; the last user to leave terminates the
  // display.
  if (displayUsers > 0 && --displayUsers == 0) {
    eglTerminate(sharedDisplay);
    sharedDisplay = EGL_NO_DISPLAY;
  }
}

// "4.5 (Compatibility Profile) Mesa …" → 4, 5.
void ParseGlVersion(const char* text, int& major, int& minor) {
  // A null or unparsable text leaves 0.0, which Create rejects as too old. An OpenGL ES string,
  // which starts with letters, ends up the same way.
  major = minor = 0;
  if (text) std::sscanf(text, "%d.%d", &major, &minor);
}

}  // namespace

// Owns everything a context needs. Members are filled in the order display, context, entry points,
// buffers, and the destructor copes with stopping after any of these steps.
struct OffscreenGlContext::Impl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint framebuffer = 0;
  GLuint colourBuffer = 0;
  GLuint depthBuffer = 0;
  GLint maxRenderbufferSize = 0;

  // Framebuffer objects are beyond OpenGL 1.1: taken from the driver at run time.
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

  bool LoadEntryPoints() {
    // Stores the address in the given pointer, cast to that pointer's own type, and reports
    // whether it was found. The chain below stops at the first missing function, leaving the later
    // pointers null.
    auto load = [](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(eglGetProcAddress(name));
      return fn != nullptr;
    };
    return load(genFramebuffers, "glGenFramebuffers") &&
           load(deleteFramebuffers, "glDeleteFramebuffers") &&
           load(bindFramebuffer, "glBindFramebuffer") &&
           load(genRenderbuffers, "glGenRenderbuffers") &&
           load(deleteRenderbuffers, "glDeleteRenderbuffers") &&
           load(bindRenderbuffer, "glBindRenderbuffer") &&
           load(renderbufferStorage, "glRenderbufferStorage") &&
           load(framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           load(checkFramebufferStatus, "glCheckFramebufferStatus");
  }

  // Current contexts are per thread, so this answers for the calling thread.
  bool IsCurrent() const { return context != EGL_NO_CONTEXT && eglGetCurrentContext() == context; }

  // Needs this context to be current, because the names belong to it. Zero means not allocated,
  // and resetting the names to zero makes a second call do nothing.
  void DeleteBuffers() {
    if (framebuffer) deleteFramebuffers(1, &framebuffer);
    if (colourBuffer) deleteRenderbuffers(1, &colourBuffer);
    if (depthBuffer) deleteRenderbuffers(1, &depthBuffer);
    framebuffer = colourBuffer = depthBuffer = 0;
  }

  ~Impl() {
    if (context != EGL_NO_CONTEXT) {
      // Whatever context was current before (another view's) is current again afterwards.
      const EGLContext previous = eglGetCurrentContext();
      const EGLDisplay previousDisplay = eglGetCurrentDisplay();
      const EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
      const EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
      // deleteFramebuffers is null if creation stopped before LoadEntryPoints. Buffers are
      // allocated after all the entry points have loaded, so testing this one pointer is enough.
      if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) && deleteFramebuffers)
        DeleteBuffers();
      // If this context was itself the current one, it is released instead of restored: EGL
      // postpones the destruction of a context for as long as it is current.
      if (previous != EGL_NO_CONTEXT && previous != context)
        eglMakeCurrent(previousDisplay, previousDraw, previousRead, previous);
      else
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display, context);
    }
    // Comes last, since dropping the final reference terminates the display on which the context
    // was just destroyed.
    if (display != EGL_NO_DISPLAY) ReleaseDisplay();
  }
};

// A real trial: it initialises the display if nobody uses it yet and terminates it again. With a
// context alive it merely raises and lowers the count. `why` receives the reason on failure.
bool OffscreenGlContext::SurfacelessPlatformAvailable(std::string* why) {
  if (AcquireDisplay(why) == EGL_NO_DISPLAY) return false;
  ReleaseDisplay();
  return true;
}

OffscreenGlContext::OffscreenGlContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OffscreenGlContext::~OffscreenGlContext() = default;

std::unique_ptr<OffscreenGlContext> OffscreenGlContext::Create(int width, int height,
                                                               std::string* error) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    SetError(error, "The offscreen picture size " + std::to_string(width) + " x " +
                        std::to_string(height) + " is outside 1 … " + std::to_string(kMaxSide) +
                        " pixels.");
    return nullptr;
  }
  // From here on every early return destroys `impl`, which releases the display reference and any
  // context created so far.
  auto impl = std::make_unique<Impl>();
  impl->display = AcquireDisplay(error);
  if (impl->display == EGL_NO_DISPLAY) return nullptr;

  // The bound API is per-thread state and starts as OpenGL ES, so without this call
  // eglCreateContext would not make a desktop OpenGL context.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    SetError(error, EglErrorText("eglBindAPI(OpenGL)"));
    return nullptr;
  }
  // No depth size is requested, because AllocateFramebuffer attaches a depth buffer of its own.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  if (!eglChooseConfig(impl->display, configAttributes, &config, 1, &configCount) ||
      configCount < 1) {
    // The framebuffer object carries the pixels, so a context without a configuration
    // serves as well where the driver offers one.
    if (!HasExtension(eglQueryString(impl->display, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
      SetError(error, "EGL offers no configuration for OpenGL rendering.");
      return nullptr;
    }
    config = EGL_NO_CONFIG_KHR;
  }
  // OpenGL 2.1 is a compatibility context by definition; drivers hand out their highest
  // compatibility version. Without the version attributes as a second try.
  const EGLint legacyAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1,
                                     EGL_NONE};
  impl->context = eglCreateContext(impl->display, config, EGL_NO_CONTEXT, legacyAttributes);
  if (impl->context == EGL_NO_CONTEXT)
    impl->context = eglCreateContext(impl->display, config, EGL_NO_CONTEXT, nullptr);
  if (impl->context == EGL_NO_CONTEXT) {
    SetError(error, EglErrorText("eglCreateContext(OpenGL)"));
    return nullptr;
  }
  // From this point the new context is current on the thread, and it stays so when Create
  // succeeds. If a later step fails, the Impl destructor leaves no context current, so a caller
  // that needs its former one back has to hold a CurrentGlContextGuard.
  if (!eglMakeCurrent(impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl->context)) {
    // Kept in a variable because reading the error clears it; EglErrorText would query it a second
    // time and report success.
    const EGLint code = eglGetError();
    SetError(error, code == EGL_BAD_ACCESS
                        ? "The offscreen OpenGL context cannot be made current: another "
                          "window system's context (GLX) is current on this thread."
                        : "eglMakeCurrent without a surface failed (EGL error " +
                              std::to_string(code) + ").");
    return nullptr;
  }
  int major = 0, minor = 0;
  ParseGlVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)), major, minor);
  if (major < 2) {
    SetError(error, "The offscreen OpenGL context is older than 2.1.");
    return nullptr;
  }
  // The profile mask exists from OpenGL 3.2 on. On a 2.1 context the query would fail and leave
  // `profile` at 0, and a usable context would be turned down.
  if (major > 3 || (major == 3 && minor >= 2)) {
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    if (!(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT)) {
      SetError(error, "The offscreen OpenGL context has no compatibility profile.");
      return nullptr;
    }
  }
  if (!impl->LoadEntryPoints()) {
    SetError(error, "The OpenGL driver offers no framebuffer objects.");
    return nullptr;
  }
  // A driver limit that can be queried once the context is current; AllocateFramebuffer checks
  // each requested size against it.
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &impl->maxRenderbufferSize);

  std::unique_ptr<OffscreenGlContext> result(new OffscreenGlContext(std::move(impl)));
  if (!result->AllocateFramebuffer(width, height, error)) return nullptr;
  return result;
}

// Expects this context to be current. The new buffers are completed before the old ones are
// deleted, so on failure the previous framebuffer, width_ and height_ remain in force, at the
// price of both sets existing for a moment.
bool OffscreenGlContext::AllocateFramebuffer(int width, int height, std::string* error) {
  Impl& gl = *impl_;
  if (width > gl.maxRenderbufferSize || height > gl.maxRenderbufferSize) {
    SetError(error, "The offscreen picture size " + std::to_string(width) + " x " +
                        std::to_string(height) + " exceeds the driver's limit of " +
                        std::to_string(gl.maxRenderbufferSize) + " pixels.");
    return false;
  }
  GLuint framebuffer = 0, colour = 0, depth = 0;
  gl.genFramebuffers(1, &framebuffer);
  gl.genRenderbuffers(1, &colour);
  gl.genRenderbuffers(1, &depth);
  gl.bindRenderbuffer(GL_RENDERBUFFER, colour);
  gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  gl.bindRenderbuffer(GL_RENDERBUFFER, depth);
  gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
  gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
  gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  const GLenum status = gl.checkFramebufferStatus(GL_FRAMEBUFFER);
  // Running out of memory for the storage may show up as an incomplete status or as a GL error, so
  // either one discards the new buffers.
  if (status != GL_FRAMEBUFFER_COMPLETE || glGetError() == GL_OUT_OF_MEMORY) {
    gl.deleteFramebuffers(1, &framebuffer);
    gl.deleteRenderbuffers(1, &colour);
    gl.deleteRenderbuffers(1, &depth);
    // Binds the previous framebuffer again after a failed resize. During creation there is none
    // yet, and the name is 0.
    gl.bindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", status);
    SetError(error, std::string("The offscreen framebuffer is incomplete (status ") + code + ").");
    return false;
  }
  // The new framebuffer is already bound, so deleting the old one does not change the binding. The
  // names must be replaced after this call, as it works on the members and zeroes them.
  gl.DeleteBuffers();
  gl.framebuffer = framebuffer;
  gl.colourBuffer = colour;
  gl.depthBuffer = depth;
  width_ = width;
  height_ = height;
  // The viewport does not follow the framebuffer's size; without this, drawing after a resize
  // would still be mapped to the old dimensions.
  glViewport(0, 0, width, height);
  return true;
}

bool OffscreenGlContext::MakeCurrent() {
  if (!eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context)) return false;
  // Drawing code may have bound another framebuffer, and framebuffer 0 has no pixels behind it in
  // a context without a surface.
  impl_->bindFramebuffer(GL_FRAMEBUFFER, impl_->framebuffer);
  return true;
}

bool OffscreenGlContext::Resize(int width, int height, std::string* error) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    SetError(error, "The offscreen picture size " + std::to_string(width) + " x " +
                        std::to_string(height) + " is outside 1 … " + std::to_string(kMaxSide) +
                        " pixels.");
    return false;
  }
  // An unchanged size returns without making the context current, so callers still need
  // MakeCurrent before they draw.
  if (width == width_ && height == height_) return true;
  if (!MakeCurrent()) {
    // MakeCurrent returns right after a failed eglMakeCurrent, so the EGL error is still there to
    // be read.
    SetError(error, EglErrorText("eglMakeCurrent without a surface"));
    return false;
  }
  return AllocateFramebuffer(width, height, error);
}

std::string OffscreenGlContext::Renderer() const {
  // With another context current, glGetString would describe that one, and with none its result is
  // undefined.
  if (!impl_->IsCurrent()) return {};
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return text ? text : "";
}

// Reads from whichever framebuffer is bound, so code that binds its own must bind this one again
// first, for example through MakeCurrent. Returns an empty image when the context is not current
// on this thread.
raster::ArgbImage OffscreenGlContext::ReadPixels() const {
  raster::ArgbImage image(width_, height_);
  if (image.empty() || !impl_->IsCurrent()) return {};
  glFinish();
  // Drawing code may have changed the pack state. A leftover row length would spread the rows
  // apart and could write past the end of `bottomUp`.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  std::vector<raster::Argb> bottomUp(image.pixels.size());
  // BGRA with the reversed packed type is the 0xAARRGGBB word on every byte order.
  glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
  const auto w = static_cast<size_t>(width_);
  // OpenGL delivers the bottom row first, while the image starts at the top. With a height of 3,
  // image row 0 is copied from row 2, row 1 from row 1 and row 2 from row 0.
  for (int row = 0; row < height_; ++row)
    std::memcpy(&image.pixels[static_cast<size_t>(row) * w],
                &bottomUp[static_cast<size_t>(height_ - 1 - row) * w], w * sizeof(raster::Argb));
  return image;
}

// Qt's context is saved and released through Qt first, so that Qt's own record of the current
// context stays right. This also frees the thread of a GLX context, which would make
// eglMakeCurrent fail. The EGL state is captured afterwards, so it holds a context that Qt did not
// manage, or none.
CurrentGlContextGuard::CurrentGlContextGuard() {
  if (QOpenGLContext* current = QOpenGLContext::currentContext()) {
    qtContext_ = current;
    qtSurface_ = current->surface();
    current->doneCurrent();
  }
  display_ = eglGetCurrentDisplay();
  draw_ = eglGetCurrentSurface(EGL_DRAW);
  read_ = eglGetCurrentSurface(EGL_READ);
  context_ = eglGetCurrentContext();
}

CurrentGlContextGuard::~CurrentGlContextGuard() {
  // Undoes the constructor in reverse, EGL before Qt. The saved contexts and surfaces must still
  // exist at this point.
  if (context_ != EGL_NO_CONTEXT) {
    eglMakeCurrent(display_, draw_, read_, context_);
  } else if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
    // No EGL context was current at the start, so one made current in the meantime is released
    // before Qt takes the thread back.
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  if (qtContext_ && qtSurface_) qtContext_->makeCurrent(qtSurface_);
}

}  // namespace qm::display
