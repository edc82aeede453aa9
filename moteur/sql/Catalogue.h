// Catalogue des colonnes date trouvées dans les définitions de tables, et liste des champs qui
// en découle (une entrée « Table.colonne » par colonne, dans l'ordre du script).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "moteur/dates/Jours.h"

namespace morvelle {

struct ChampDate {
  std::string nomChamp;    // tel qu'écrit dans le script, rien de rogné
  std::string cle;         // CleNom(nomChamp), pour la recherche
  int rangChamp = 0;       // rang de l'élément dans la définition, à partir de 1
  std::size_t entree = 0;  // rang de l'entrée dans la liste des champs
  bool champChoisi = false;
  // Intervalle relevé ; vide tant qu'aucune date n'a été vue.
  bool dateRelevee = false;
  Jours dateMin = 0;
  Jours dateMax = 0;

  void Relever(Jours d) {
    if (!dateRelevee) {
      dateRelevee = true;
      dateMin = dateMax = d;
    } else if (d < dateMin) {
      dateMin = d;
    } else if (d > dateMax) {
      dateMax = d;
    }
  }
};

struct TableDate {
  std::string nomTable;   // tel qu'écrit, blancs de tête ôtés
  std::string cle;        // nom entier sans guillemets d'identifiant, en majuscules : « PUBLIC.T »
  std::string cleCourte;  // sa dernière partie : « T »
  std::vector<ChampDate> champs;
  // indiceParRang[r] : indice dans `champs` de la colonne de rang r, ou -1 ; sert aux
  // instructions sans liste de colonnes, où les valeurs suivent l'ordre de la définition.
  std::vector<int> indiceParRang;
  // Première colonne de chaque clé : une tête d'INSERT de milliers de colonnes se relie sans
  // parcourir la table pour chacune.
  std::unordered_map<std::string, int> indiceParCle;

  void EnregistrerChamp(int rang, std::string_view nom);
  // Première colonne date de même clé, ou -1.
  int ChercherChamp(std::string_view cleColonne) const;
  int ChampAuRang(std::size_t rang) const { return rang < indiceParRang.size() ? indiceParRang[rang] : -1; }
};

class Catalogue {
 public:
  void Vider() {
    tables.clear();
    parCle_.clear();
    parCleCourte_.clear();
    nbChamps_ = 0;
  }
  // Enregistre une table à sa première colonne date ; les homonymes s'ajoutent aussi, mais la
  // recherche ne trouve que le premier.
  TableDate& EnregistrerTable(std::string_view nomTable);
  // Ajoute une colonne date à la dernière table enregistrée et lui donne son entrée.
  void EnregistrerChamp(int rang, std::string_view nom);

  // Table nommée par `cle` (CleNom du nom lu, qualifié ou non), ou nullptr. Un nom qualifié
  // (« public.t ») et le même nom sans qualification désignent la même table quand une seule
  // table du catalogue a cette dernière partie ; sinon le nom entier doit correspondre.
  // `cleCourte` : la clé de sa dernière partie (CleCourte du nom lu).
  const TableDate* ChercherTable(std::string_view cle, std::string_view cleCourte) const;
  TableDate* ChercherTable(std::string_view cle, std::string_view cleCourte) {
    return const_cast<TableDate*>(static_cast<const Catalogue*>(this)->ChercherTable(cle, cleCourte));
  }

  // La même, à partir du nom tel qu'un script l'écrit.
  const TableDate* ChercherNom(std::string_view nom) const;

  std::size_t nbTables() const { return tables.size(); }
  std::size_t nbLignesCh() const { return nbChamps_; }
  // « Table.colonne » de chaque entrée de la liste des champs, dans l'ordre du catalogue.
  std::vector<std::string> EntreesChamps() const;
  static std::string Entree(const TableDate& table, const ChampDate& champ) {
    return table.nomTable + "." + champ.nomChamp;
  }

  std::vector<TableDate> tables;

 private:
  // Index des tables, pour que la recherche ne dépende pas du nombre de tables : la première
  // table de chaque clé, et pour chaque dernière partie la première table qui la porte, ou
  // `ambigue` quand des tables de noms entiers différents la partagent.
  static constexpr std::size_t ambigue = ~std::size_t{0};
  std::unordered_map<std::string, std::size_t> parCle_;
  std::unordered_map<std::string, std::size_t> parCleCourte_;
  std::size_t nbChamps_ = 0;
};

// Clé de la dernière partie d'un nom qualifié tel qu'écrit (« public."t" » → « T ») : le point qui
// sépare les parties est hors des guillemets d'identifiant (« "a.b" » est un seul nom).
std::string CleCourte(std::string_view nom);

// Le type d'une colonne date, tel qu'écrit dans sa définition : son nom, sans guillemets
// d'identifiant (« "date" », « [datetime] »), commence par DATE, ou par TIMESTAMP avec les
// horodatages.
bool TypeDate(std::string_view type, bool horodatages);

}  // namespace morvelle
