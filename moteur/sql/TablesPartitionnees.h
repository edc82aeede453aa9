// Tables partitionnées sur une colonne date : la clé de chaque table mère, ses partitions et
// leurs bornes telles que lues et telles qu'écrites, pour dire si une rangée décalée reste dans
// la partition où elle était. Les tables sont désignées par leur rang dans le catalogue.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace morvelle {

class Catalogue;

class TablesPartitionnees {
 public:
  // Microsecondes depuis le 1er janvier 1970 : une date-heure se compare d'un seul nombre.
  using Instant = std::int64_t;

  enum class Forme : std::uint8_t {
    colonne,    // la colonne elle-même (RANGE COLUMNS, PostgreSQL)
    jours,      // TO_DAYS(colonne) : bornes en nombres de jours, comparées au jour
    expression  // toute autre expression : ses bornes ne se décalent pas
  };
  struct Cle {
    Forme forme = Forme::expression;
    std::string colonne;                // CleNom de la colonne (colonne, jours)
    std::vector<std::string> colonnes;  // expression : CleNom des noms qu'elle cite
  };
  enum class Methode : std::uint8_t { intervalle, liste, hachage };

  struct Borne {
    enum class Genre : std::uint8_t { minimum, valeur, maximum };
    Genre genre = Genre::minimum;
    Instant lue = 0;
    Instant ecrite = 0;  // décalée quand la partition l'est, sinon la même
  };
  enum class Genre : std::uint8_t {
    intervalle,  // [bas, haut)
    liste,       // IN (…)
    defaut,      // DEFAULT : ce qu'aucune autre ne prend
    inconnue     // bornes illisibles, hachage : rien ne s'y vérifie
  };
  struct Partition {
    Genre genre = Genre::inconnue;
    int table = -1;  // PostgreSQL : la table qu'est la partition ; MariaDB : -1
    Borne bas;
    Borne haut{Borne::Genre::maximum};
    std::vector<Borne> valeurs;
  };

  struct Mere {
    int table = -1;
    Methode methode = Methode::intervalle;
    std::vector<Cle> cles;
    std::vector<Partition> partitions;
    bool partitionsTables = true;  // PostgreSQL : chaque partition est une table qui reçoit ses rangées
    bool ordonnee = true;          // la liste des partitions est complète et à jour
  };

  // Une rangée suivie avant que sa table ne soit rattachée, sortie de sa partition.
  struct RangeeHors {
    int champ = -1;  // colonne date de la table (rang dans `champs`)
    long ligne = 0;
    std::string texte;
  };

  explicit TablesPartitionnees(const Catalogue& catalogue) : catalogue_(catalogue) {}

  // La table `table` est partitionnée selon `cles` ; ce qu'on savait de ses partitions est oublié.
  void DefinirMere(int table, Methode methode, std::vector<Cle> cles);
  const Mere* MereDe(int table) const;
  // Les partitions sont décrites dans la définition de la table (MariaDB) : les rangées vont à la
  // table mère, qui les répartit.
  void PartitionsDansLaTable(int mere);
  // La liste des partitions n'est plus sûre (REORGANIZE, DROP PARTITION…) : plus de vérification
  // par la table mère.
  void Desordonner(int mere);
  // Haut de la dernière partition de `mere`, qui est le bas de la suivante (MariaDB).
  Borne DernierHaut(int mere) const;
  // Nouvelle partition de `mere`. Les rangées de sa table suivies avant lui sont vérifiées : celles
  // qui en sortent sont rendues.
  std::vector<RangeeHors> Ajouter(int mere, Partition partition);

  // Une rangée au moins peut être vérifiée.
  bool actives() const { return !meres_.empty(); }
  // Les rangées de `table` se vérifient, ou se suivent jusqu'à son rattachement.
  bool Concernee(int table) { return RoleDe(table) != aucun; }
  // Rangée de `table` dont la colonne date `champ` valait `lue` et s'écrit `ecrite` : faux quand
  // elle sort de sa partition. Une table qui n'est pas encore rattachée, mais qui pourrait l'être,
  // garde ses rangées extrêmes (`ligne`, `texte`) jusqu'à son rattachement.
  bool Verifier(int table, int champ, Instant lue, Instant ecrite, long ligne, std::string_view texte);

 private:
  static constexpr Instant moins = std::numeric_limits<Instant>::min();
  static constexpr Instant plus = std::numeric_limits<Instant>::max();

  // Tranche d'instants [debut, fin) qui va à une partition, pour retrouver celle d'une rangée.
  struct Tranche {
    Instant debut;
    Instant fin;
    int partition;
  };
  struct Index {
    bool pret = false;
    std::vector<Tranche> tranches;  // triées par début
  };
  struct Suivi {
    int champ = -1;
    bool vu = false;
    Instant min = 0, max = 0;
    RangeeHors rangeeMin, rangeeMax;
  };
  // Rôles d'une table, cumulables : une partition peut être elle-même partitionnée.
  enum Role : std::uint8_t { aucun = 0, mere = 1, partition = 2, suivie = 4 };
  struct Rattachement {
    int mere;
    int partition;
  };

  static Instant Ramener(Instant i, Forme forme);
  // La clé de `mere` quand elle est faite de la seule colonne `colonne` (CleNom), lisible.
  static const Cle* CleSimple(const Mere& mere, std::string_view colonne);
  // L'instant écrit `ecrite`, ramené à la forme de la clé, est dans la partition `p` écrite.
  bool Dans(int indiceMere, const Partition& p, Instant ecrite);
  // Rang de la partition de `mere` qui prend `instant` (lu ou écrit), ou -1.
  int Trouver(int indiceMere, Instant instant, bool ecrite);
  std::uint8_t RoleDe(int table);

  const Catalogue& catalogue_;
  std::vector<Mere> meres_;
  std::vector<Index> indexLu_, indexEcrit_;
  std::unordered_map<int, int> mereDeTable_;                // table mère → rang dans meres_
  std::unordered_map<int, Rattachement> partitionDeTable_;  // table partition → sa place
  std::unordered_map<int, Suivi> suivis_;
  // Rôle de chaque table, recalculé quand `generation_` change.
  std::vector<std::uint8_t> roles_;
  std::vector<std::uint32_t> generations_;
  std::uint32_t generation_ = 1;
};

}  // namespace morvelle
