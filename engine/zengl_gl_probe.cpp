// Which renderer GL has, asked in a child process: asking here would map the
// GL libraries into this process for good (llvmpipe's are most of what a
// software-drawn game would otherwise keep resident), even when the answer
// is that GL draws on the CPU and the software path is taken. The child is
// forked before SDL starts here, starts SDL of its own, makes a GL context
// on a hidden window, writes the renderer's name and ends; this process goes
// on starting SDL meanwhile.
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
  int fd = -1;
} probe;

// In the child: the renderer's name and a line end on Fd, then the end.
[[noreturn]] void AskInChild(int Fd) {
  // Whatever GL has to say on the way is not the game's to show.
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  char name[256] = "";
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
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
    const ssize_t k = write(Fd, name + done, n + 1 - done);
    if (k <= 0) break;
    done += static_cast<size_t>(k);
  }
  _exit(0);
}

}  // namespace

bool StartGlProbe() {
  int fds[2];
  if (probe.pid > 0 || pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    AskInChild(fds[1]);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return false;
  }
  probe.pid = pid;
  probe.fd = fds[0];
  return true;
}

std::string AwaitGlProbe() {
  if (probe.pid <= 0) return "";
  std::string answer;
  bool complete = false;
  const double deadline = NowMs() + kAnswerWithinMs;
  while (!complete) {
    const int left = static_cast<int>(deadline - NowMs());
    pollfd p{probe.fd, POLLIN, 0};
    const int ready = left > 0 ? poll(&p, 1, left) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[128];
    const ssize_t k = read(probe.fd, buf, sizeof buf);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) break;
    answer.append(buf, static_cast<size_t>(k));
    complete = answer.find('\n') != std::string::npos;
  }
  close(probe.fd);
  if (!complete) kill(probe.pid, SIGKILL);
  while (waitpid(probe.pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  probe = Probe{};
  return complete ? answer.substr(0, answer.find('\n')) : "";
}

}  // namespace zengl
