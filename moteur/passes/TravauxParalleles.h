// Travaux indépendants menés sur quelques fils et suivis depuis le fil qui les lance : lui seul
// parle à l'observateur (avancement cumulé de tous les travaux, arrêt demandé), un appel à la
// fois ; les fils ne font que travailler.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace morvelle {

class Observateur;

class TravauxParalleles {
 public:
  // Un travail reçoit son suivi (un Observateur qui note son avancement et dit l'arrêt commun)
  // et le rang du fil qui le mène, de 0 à NbFils(nbFils) - 1 : un fil mène ses travaux l'un après
  // l'autre, ce qui est propre au fil n'est pas partagé.
  using Travail = std::function<void(Observateur& suivi, unsigned fil)>;

  // Fils de travail par défaut : un par cœur, 8 au plus.
  static unsigned NbFilsDefaut();
  // Fils menés pour `nbFils` demandés (0 : le défaut).
  static unsigned NbFils(unsigned nbFils) { return nbFils == 0 ? NbFilsDefaut() : nbFils; }

  // Mène les travaux sur au plus NbFils(nbFils) fils, les plus lourds (`poids`)
  // d'abord, et rend quand tous sont finis. L'observateur reçoit la somme des lignes et des
  // octets de tous les travaux, sur `octetsTotal`, et il est interrogé toutes les 20 ms au plus,
  // et encore à la fin.
  // Un échec arrête les autres travaux : celui du premier travail en échec, dans l'ordre donné,
  // ressort. Un arrêt demandé lève Interruption.
  static void Mener(const std::vector<Travail>& travaux, const std::vector<std::uint64_t>& poids, unsigned nbFils,
                    std::uint64_t octetsTotal, Observateur& observateur);
};

}  // namespace morvelle
