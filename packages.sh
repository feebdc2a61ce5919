# The Debian packages the build needs: one list for ./test.sh and ./run.sh, which source
# this file and install whichever are missing. libxcb1-dev: windows ask the X window
# manager for their frames; xvfb and openbox: a test of where windows open runs on a
# virtual display with a window manager; xdotool: a test there holds the Escape key down
# on the X server; strace: the route's benchmark counts its system calls (bench/system_calls.h).
packages=(g++ cmake ninja-build clang-format qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev zlib1g-dev
  libxcb1-dev xvfb openbox xdotool strace)

install_missing_packages() {
  local missing=() p sudo_cmd=""
  for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
  fi
}
