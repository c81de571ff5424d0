/*
 * Turns SDL's events into the game's event record and carries out what they mean for this host on
 * the way. TranslateEvent clears the record, handles quitting and renderer resets itself, and
 * passes the rest to the window, input and controller translators. SDL window ids lead back to our
 * windows through a pointer stored on the SDL window, which lets focus and size events act on the
 * window and mouse positions come out in picture pixels. Controllers opened on arrival stay in one
 * list until they are removed or CloseControllers runs.
 */
#include "hosts/sdl2/sdl_events.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "hosts/sdl2/sdl_display_device.h"
#include "hosts/sdl2/sdl_display_objects.h"
#include "hosts/sdl2/sdl_window.h"

namespace kelvo::sdl {
namespace {

// The open controllers, owned by this list: each entry is closed exactly when it is taken out.
std::vector<SDL_GameController*> controllers;

// Null for an id SDL no longer knows, as with an event that outlived its window, and for a window
// that carries no "kelvo" pointer.
SdlWindow* WindowWithId(Uint32 windowId) {
  SDL_Window* sdl = SDL_GetWindowFromID(windowId);
  return sdl != nullptr ? static_cast<SdlWindow*>(SDL_GetWindowData(sdl, "kelvo")) : nullptr;
}

// A mouse position in the picture's pixels of the window it is over.
void Place(Uint32 windowId, int x, int y, KELVOSDLEVENT* event) {
  // Without a window of ours to convert for, SDL's position is passed on unchanged.
  if (const SdlWindow* window = WindowWithId(windowId)) {
    window->ToPicture(x, y, &event->x, &event->y);
  } else {
    event->x = x;
    event->y = y;
  }
}

// Opening is what makes SDL send the controller's button and axis events. The index counts the
// devices present now and can shift; the instance id given to the game stays with the device and
// is what later events carry.
void OpenController(int deviceIndex, KELVOSDLEVENT* event) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return;
  controllers.push_back(controller);
  event->controller = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

// An id that is not in the list, such as that of a controller that failed to open, is ignored.
void CloseController(SDL_JoystickID id) {
  const auto found = std::find_if(controllers.begin(), controllers.end(), [id](SDL_GameController* c) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
  });
  if (found == controllers.end()) return;
  SDL_GameControllerClose(*found);
  controllers.erase(found);
}

// Acts on the window first and then fills in the event. The event is reported even if the window
// is not ours; only the action is left out.
bool TranslateWindowEvent(const SDL_WindowEvent& e, KELVOSDLEVENT* event) {
  SdlWindow* owner = WindowWithId(e.windowID);
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      event->type = KELVO_SDL_QUIT;
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
      event->type = KELVO_SDL_REPAINT;
      return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (owner != nullptr) owner->CanvasDC();  // the canvas follows the new size
      event->type = KELVO_SDL_RESIZED;
      event->width = e.data1;
      event->height = e.data2;
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A window with an exclusive device loses its surfaces along with the focus, and drawing
      // reports the loss until they are restored.
      if (owner != nullptr && ExclusiveDeviceOf(owner) != nullptr) LoseVideoMemoryOf(owner);
      // Another window may have become active already; clearing without this test would take the
      // activation away from it.
      if (owner != nullptr && KelvoHostActiveWindow() == owner->Handle()) {
        KelvoHostSetActiveWindow(nullptr);
      }
      event->type = KELVO_SDL_FOCUS_LOST;
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (owner != nullptr) KelvoHostSetActiveWindow(owner->Handle());
      event->type = KELVO_SDL_FOCUS_GAINED;
      return true;
    default:
      return false;
  }
}

bool TranslateInput(const SDL_Event& e, KELVOSDLEVENT* event) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      event->type = e.type == SDL_KEYDOWN ? KELVO_SDL_KEY_DOWN : KELVO_SDL_KEY_UP;
      event->key = e.key.keysym.sym;
      event->modifiers = e.key.keysym.mod;
      event->repeat = e.key.repeat;
      return true;
    case SDL_MOUSEMOTION:
      event->type = KELVO_SDL_MOUSE_MOTION;
      event->buttons = e.motion.state;
      Place(e.motion.windowID, e.motion.x, e.motion.y, event);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      event->type = e.type == SDL_MOUSEBUTTONDOWN ? KELVO_SDL_MOUSE_DOWN : KELVO_SDL_MOUSE_UP;
      event->button = e.button.button;
      // SDL's button event names only the button that changed, so the full set of held buttons is
      // asked for separately.
      event->buttons = SDL_GetMouseState(nullptr, nullptr);
      Place(e.button.windowID, e.button.x, e.button.y, event);
      return true;
    case SDL_MOUSEWHEEL: {
      // SDL reports a flipped wheel with its signs reversed; multiplying by -1 restores them, so a
      // y of 1 becomes -1.
      const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      event->type = KELVO_SDL_MOUSE_WHEEL;
      event->wheelX = e.wheel.x * flip;
      event->wheelY = e.wheel.y * flip;
      return true;
    }
    case SDL_TEXTINPUT:
      event->type = KELVO_SDL_TEXT_INPUT;
      // SDL's text is zero-terminated within its own 32 bytes.
      std::memcpy(event->text, e.text.text, sizeof event->text);
      event->text[sizeof event->text - 1] = '\0';
      return true;
    default:
      return false;
  }
}

bool TranslateController(const SDL_Event& e, KELVOSDLEVENT* event) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      event->type = KELVO_SDL_CONTROLLER_ADDED;
      // In this event, which is a device index. In the other controller events it is an instance
      // id.
      OpenController(e.cdevice.which, event);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      event->type = KELVO_SDL_CONTROLLER_REMOVED;
      event->controller = e.cdevice.which;
      CloseController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      event->type = e.type == SDL_CONTROLLERBUTTONDOWN ? KELVO_SDL_CONTROLLER_BUTTON_DOWN
                                                        : KELVO_SDL_CONTROLLER_BUTTON_UP;
      event->controller = e.cbutton.which;
      event->button = e.cbutton.button;
      return true;
    case SDL_CONTROLLERAXISMOTION:
      event->type = KELVO_SDL_CONTROLLER_AXIS;
      event->controller = e.caxis.which;
      event->axis = e.caxis.axis;
      // The raw position, from -32768 to 32767, with no dead zone applied.
      event->value = e.caxis.value;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Clearing the record first means that fields an event does not use read as zero, and that nothing
// of an earlier event shows through.
bool TranslateEvent(const SDL_Event& e, KELVOSDLEVENT* event) {
  *event = {};
  switch (e.type) {
    case SDL_QUIT:
      event->type = KELVO_SDL_QUIT;
      return true;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // Every window may have lost what the device held for it.
      for (Uint32 id = 1; id < 64; ++id) {
        if (SdlWindow* owner = WindowWithId(id)) LoseVideoMemoryOf(owner);
      }
      event->type = KELVO_SDL_REPAINT;
      return true;
    case SDL_WINDOWEVENT:
      return TranslateWindowEvent(e.window, event);
    default:
      // The two translators know different event types, so the second is asked only when the first
      // has declined and left the record untouched.
      return TranslateInput(e, event) || TranslateController(e, event);
  }
}

void CloseControllers() {
  for (SDL_GameController* controller : controllers) SDL_GameControllerClose(controller);
  // With the list empty, a second call or a late removal event finds nothing to close twice.
  controllers.clear();
}

}  // namespace kelvo::sdl
