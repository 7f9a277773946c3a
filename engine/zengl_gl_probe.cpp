// Which renderer GL has, asked in a child process: asking here would map the
// GL libraries into this process for good (llvmpipe's are most of what a
// software-drawn game would otherwise keep resident), even when the answer
// is that GL draws on the CPU and the software path is taken. The child is
// forked before SDL starts here, starts SDL of its own, makes a GL context
// on a hidden window, writes the renderer's name and ends; this process goes
// on starting SDL meanwhile. On an X server without direct rendering it
// answers at once that there is no GL worth asking.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/zengl_state.h"
#include "engine/zengl_window.h"

namespace zengl {

namespace {

// A child that has not answered by then is taken to have no GL worth using.
constexpr int kAnswerWithinMs = 3000;
constexpr unsigned kGlRenderer = 0x1F01;

struct Probe {
  pid_t pid = -1;
  int answer = -1;  // the child's answer comes here
  int hold = -1;    // the child ends when this is closed
} probe;

// In the child: the renderer's name and a line end on Answer, then the end
// once Hold is closed. Until then its connection to the display stays open:
// a virtual X server with no client left resets itself, and would refuse
// this process's own connection for a moment.
[[noreturn]] void AskInChild(int Answer, int Hold, bool OnX11) {
  // Whatever GL has to say on the way is not the game's to show.
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  char name[256] = "";
  if ((!OnX11 || XServerMayRenderOnGpu()) && SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = context ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
    const unsigned char* renderer = getString ? getString(kGlRenderer) : nullptr;
    if (renderer) strncpy(name, reinterpret_cast<const char*>(renderer), sizeof name - 2);
  }
  const size_t n = strlen(name);
  name[n] = '\n';
  for (size_t done = 0; done <= n;) {
    const ssize_t k = write(Answer, name + done, n + 1 - done);
    if (k <= 0) break;
    done += static_cast<size_t>(k);
  }
  for (char c;;) {
    const ssize_t k = read(Hold, &c, 1);
    if (k == 0 || (k < 0 && errno != EINTR)) break;
  }
  _exit(0);
}

}  // namespace

bool StartGlProbe(bool OnX11) {
  int answer[2], hold[2];
  if (probe.pid > 0 || pipe2(answer, O_CLOEXEC) != 0) return false;
  if (pipe2(hold, O_CLOEXEC) != 0) {
    close(answer[0]);
    close(answer[1]);
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(answer[0]);
    close(hold[1]);
    AskInChild(answer[1], hold[0], OnX11);
  }
  close(answer[1]);
  close(hold[0]);
  if (pid < 0) {
    close(answer[0]);
    close(hold[1]);
    return false;
  }
  probe = Probe{pid, answer[0], hold[1]};
  return true;
}

std::string AwaitGlProbe() {
  if (probe.pid <= 0) return "";
  std::string answer;
  bool complete = false;
  const double deadline = NowMs() + kAnswerWithinMs;
  while (!complete) {
    const int left = static_cast<int>(deadline - NowMs());
    pollfd p{probe.answer, POLLIN, 0};
    const int ready = left > 0 ? poll(&p, 1, left) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[128];
    const ssize_t k = read(probe.answer, buf, sizeof buf);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) break;
    answer.append(buf, static_cast<size_t>(k));
    complete = answer.find('\n') != std::string::npos;
  }
  close(probe.answer);
  close(probe.hold);
  if (!complete) kill(probe.pid, SIGKILL);
  while (waitpid(probe.pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  probe = Probe{};
  return complete ? answer.substr(0, answer.find('\n')) : "";
}

}  // namespace zengl
