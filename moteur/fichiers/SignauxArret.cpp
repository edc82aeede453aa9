#include "moteur/fichiers/SignauxArret.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "moteur/fichiers/ErreurFichier.h"

namespace morvelle {

namespace {

volatile std::sig_atomic_t signalRecu = 0;
// Bouts du tube de réveil : lu par les attentes, écrit par le gestionnaire ; -1 sans installation.
std::atomic<int> reveilLu{-1};
std::atomic<int> reveilEcrit{-1};

extern "C" void NoterSignal(int numero) {
  const int erreur = errno;
  signalRecu = numero;
  const char octet = 1;
  // Tube non bloquant : plein, il réveille déjà toute attente.
  if (const int fd = reveilEcrit.load(); fd >= 0) (void)!write(fd, &octet, 1);
  errno = erreur;
}

// Attend `fd` (ou rien quand fd < 0) et le tube de réveil, au plus `delai` ms (-1 : sans fin).
void Attendre(int fd, short evenements, int delai, const std::filesystem::path& chemin) {
  for (;;) {
    SignauxArret::VerifierArret(chemin);
    pollfd attentes[2] = {{fd, evenements, 0}, {reveilLu.load(), POLLIN, 0}};
    const int n = poll(attentes, 2, delai);
    if (n < 0 && errno != EINTR) throw ErreurFichier(errno, chemin);
    SignauxArret::VerifierArret(chemin);
    if (n == 0 || (n > 0 && attentes[0].revents != 0)) return;
  }
}

}  // namespace

void SignauxArret::Installer() {
  if (reveilLu.load() < 0) {
    int tube[2];
    if (pipe2(tube, O_CLOEXEC | O_NONBLOCK) == 0) {
      reveilEcrit.store(tube[1]);
      reveilLu.store(tube[0]);
    }
  }
  struct sigaction action {};
  action.sa_handler = NoterSignal;
  sigemptyset(&action.sa_mask);
  for (int numero : {SIGINT, SIGTERM, SIGHUP}) sigaction(numero, &action, nullptr);
}

int SignauxArret::recu() { return signalRecu; }

void SignauxArret::AttendrePret(int fd, short evenements, const std::filesystem::path& chemin) {
  Attendre(fd, evenements, -1, chemin);
}

void SignauxArret::Patienter(std::chrono::milliseconds delai, const std::filesystem::path& chemin) {
  Attendre(-1, 0, static_cast<int>(delai.count()), chemin);
}

void SignauxArret::VerifierArret(const std::filesystem::path& chemin) {
  if (signalRecu != 0) throw ErreurFichier(EINTR, chemin);
}

}  // namespace morvelle
