// chronometre : durée d'une commande à l'horloge monotone, à la nanoseconde, pour le banc de
// mesure (date +%s%N suit l'horloge murale, time de GNU ne voit que des centièmes).
//
//   chronometre FICHIER COMMANDE [ARGUMENTS...]
//
// Écrit « nanosecondes code » dans FICHIER ; la commande garde les entrées et sorties du
// chronomètre. Le code de sortie est celui de la commande (128 + signal si elle a été tuée).

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage : chronometre FICHIER COMMANDE [ARGUMENTS...]\n");
    return 2;
  }
  // Ouvert avant le départ : la création du fichier n'est pas comptée.
  std::FILE* resultat = std::fopen(argv[1], "w");
  if (!resultat) {
    std::fprintf(stderr, "chronometre : %s : %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  const auto debut = std::chrono::steady_clock::now();
  const pid_t fils = fork();
  if (fils < 0) {
    std::fprintf(stderr, "chronometre : fork : %s\n", std::strerror(errno));
    return 2;
  }
  if (fils == 0) {
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "chronometre : %s : %s\n", argv[2], std::strerror(errno));
    _exit(127);
  }
  int etat = 0;
  while (waitpid(fils, &etat, 0) < 0) {
    if (errno != EINTR) {
      std::fprintf(stderr, "chronometre : waitpid : %s\n", std::strerror(errno));
      return 2;
    }
  }
  const auto duree = std::chrono::steady_clock::now() - debut;
  const int code = WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
  std::fprintf(resultat, "%lld %d\n",
               static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(duree).count()), code);
  if (std::fclose(resultat) != 0) {
    std::fprintf(stderr, "chronometre : %s : %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  return code;
}
