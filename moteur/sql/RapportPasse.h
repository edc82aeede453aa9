// Ce qu'un parcours rend : drapeaux du compte rendu de fin, dates décalées et valeurs restées
// telles quelles, champ par champ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvelle {

// Pourquoi une valeur d'un champ date est restée telle quelle.
enum class Raison : std::uint8_t {
  pasUneDate,         // pas la forme d'une date
  dateInvalide,       // la forme, mais pas un jour du calendrier
  horsCalendrier,     // une date, que le décalage mènerait hors des années 1 à 9999
  instructionNonLue,  // l'instruction qui la porte n'a pas pu être lue
  // Bornes de partition sur une autre expression de la colonne (YEAR(d), un hachage…) : elles
  // restent telles quelles ; le texte est « (partition non décalée) ».
  partitionNonDecalee,
  horsDeSaPartition,  // une date que le décalage sort de sa partition
};

// « pas une date », « date invalide »…
const char* TexteRaison(Raison raison);

struct ValeurNonConvertie {
  // Une instruction non lue n'a pas de champ : `table` la nomme (« Table? » quand son nom est illisible).
  static constexpr std::size_t aucunChamp = ~std::size_t{0};

  long ligne = 0;         // ligne de l'entrée où la valeur commence, à partir de 1
  std::size_t champ = 0;  // rang du champ dans la liste des champs, ou aucunChamp
  std::string texte;      // la valeur telle que le script l'écrit, quotes comprises
  Raison raison = Raison::pasUneDate;
  std::string fichier;  // nom du fichier de la valeur, dans un dossier ; vide pour un script seul
  // Une instruction qui n'a pu être lue : le nom de sa table, au lieu du champ.
  std::string table;

  // Le champ « Table.colonne » (`champs` : les entrées de la liste des champs), ou la table.
  std::string_view Nom(const std::vector<std::string>& champs) const {
    if (!table.empty()) return table;
    return champ < champs.size() ? std::string_view(champs[champ]) : std::string_view{};
  }
};

// Ce que la mise à jour a fait d'un champ.
struct CompteChamp {
  bool choisi = false;
  std::uint64_t nbDecalees = 0;  // dates réécrites
  std::uint64_t nbNonConverties = 0;
};

struct RapportPasse {
  static constexpr std::size_t nbNonConvertiesGardees = 20;
  // Au-delà, une valeur gardée est coupée et finit par « … ».
  static constexpr std::size_t longueurGardee = 1024;

  bool datesValides = true;
  bool formatPlausible = true;
  bool dateValideVue = false;  // une date valide a été lue (la zone du nombre vide devient « 0 »)
  std::vector<ValeurNonConvertie> nonConverties;  // les premières, dans l'ordre de l'entrée
  std::uint64_t nbNonConverties = 0;
  std::uint64_t nbHorsCalendrier = 0;  // parmi elles, des dates que le décalage sortait du calendrier
  std::vector<CompteChamp> parChamp;   // par rang dans la liste des champs
  // Le script finit au milieu d'une instruction ou d'une chaîne : la ligne où elle commence, 0
  // sinon. Ce qui manque n'est pas converti (datesValides est faux).
  long finDansInstruction = 0;
  std::string fichierFin;  // dans un dossier, le premier de ses fichiers qui finit ainsi

  void NoterDecalee(std::size_t champ) { Compte(champ).nbDecalees++; }
  void NoterNonConvertie(std::size_t champ, long ligne, std::string_view texte, Raison raison);
  // L'instruction de la ligne `ligne`, sur `table` (« Table? » quand son nom n'a pu être lu),
  // n'a pas été lue : « (instruction non lue) », ou « (instruction non lue : `pourquoi`) ». Ses
  // valeurs, s'il en est de dates, restent telles quelles.
  void NoterInstructionNonLue(std::string_view table, long ligne, std::string_view pourquoi = {});
  CompteChamp& Compte(std::size_t champ) {
    if (champ >= parChamp.size()) parChamp.resize(champ + 1);
    return parChamp[champ];
  }

  // Le compte rendu d'une lecture de plus, venue après celles-ci (le fichier suivant d'un
  // dossier), ses champs au rang de ceux-ci : les drapeaux et les comptes s'ajoutent, ses valeurs
  // non converties suivent les nôtres.
  void Ajouter(const RapportPasse& suite);

  std::uint64_t nbDecalees() const;
  std::size_t nbChampsDecales() const;  // champs dont une date au moins a été réécrite

  // Une seule alerte par mise à jour, la plus grave : des valeurs non converties l'emportent
  // sur un format douteux.
  enum class Alerte { aucune, datesInvalides, formatDouteux };
  Alerte alerte() const;

  // « Table.colonne : N dates décalées, M valeurs non converties », un par champ choisi. Noms et
  // valeurs en texte affichable (TexteAffichable).
  std::vector<std::string> LignesParChamp(const std::vector<std::string>& champs) const;
  // « ligne N<TAB>Table.colonne<TAB>VALEUR » (« Table » pour une instruction non lue ;
  // « fichier:ligne N… » dans un dossier), au plus 20, puis « … et K autres valeurs non
  // converties » quand il y en a davantage, et en dernier « ligne N<TAB>(fin du script au milieu
  // d'une instruction) » pour un script tronqué. `champs` : les entrées de la liste des champs.
  // Pour les partitions : « ligne N<TAB>Table.colonne<TAB>(partition non décalée) » et
  // « ligne N<TAB>Table.colonne<TAB>VALEUR<TAB>(hors de sa partition) ».
  std::vector<std::string> LignesNonConverties(const std::vector<std::string>& champs) const;
};

}  // namespace morvelle
