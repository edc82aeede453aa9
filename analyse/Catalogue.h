// Catalogue des colonnes de type date trouvées dans les définitions de tables.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analyse/DateSerie.h"

namespace morvelle {

struct ChampDate {
  std::string nomChamp;  // tel qu'écrit dans le script, rien de rogné
  std::string cle;       // CleNom(nomChamp), pour la recherche
  int rangChamp = 0;     // rang de l'élément dans la définition, à partir de 1
  bool champChoisi = false;
  // Intervalle relevé par le parcours d'analyse ; vide tant qu'aucune date n'a été vue.
  bool dateRelevee = false;
  DateSerie dateMin = 0;
  DateSerie dateMax = 0;

  void Relever(DateSerie d);
};

struct TableDate {
  std::string nomTable;  // tel qu'écrit, blancs de tête ôtés
  std::string cle;
  std::vector<ChampDate> champs;
  // indiceParRang[r] : indice dans `champs` de la colonne de rang r, ou -1 ; sert aux
  // instructions sans liste de colonnes, où les valeurs suivent l'ordre de la définition.
  std::vector<int> indiceParRang;

  void EnregistrerChamp(int rang, std::string_view nom);
  // Première colonne date de même clé, ou -1.
  int ChercherChamp(std::string_view cleColonne) const;
  int ChampAuRang(std::size_t rang) const { return rang < indiceParRang.size() ? indiceParRang[rang] : -1; }
};

struct LienChamp {
  int t;  // indice de table, à partir de 0
  int c;  // indice de colonne dans la table, à partir de 0
};

class Catalogue {
 public:
  void Vider();
  // Enregistre une table à sa première colonne date ; les homonymes s'ajoutent aussi, mais la
  // recherche ne trouve que le premier.
  TableDate& EnregistrerTable(std::string_view nomTable);
  const TableDate* ChercherTable(std::string_view cleTable) const;
  TableDate* ChercherTable(std::string_view cleTable);

  // Reconstruit lienCh dans l'ordre du catalogue ; une entrée de liste par colonne.
  void ConstruireLiens();
  std::string EntreeChamp(std::size_t k) const;  // « Table.colonne » de l'entrée k (à partir de 0)

  std::size_t nbTables() const { return tables.size(); }
  std::size_t nbLignesCh() const { return lienCh.size(); }
  ChampDate& Champ(LienChamp l) { return tables[l.t].champs[l.c]; }
  const ChampDate& Champ(LienChamp l) const { return tables[l.t].champs[l.c]; }

  std::vector<TableDate> tables;
  std::vector<LienChamp> lienCh;

 private:
  // Recherche par string_view sans construire de std::string.
  struct HachageCle {
    using is_transparent = void;
    std::size_t operator()(std::string_view cle) const { return std::hash<std::string_view>{}(cle); }
  };
  std::unordered_map<std::string, int, HachageCle, std::equal_to<>> indexTables_;
};

}  // namespace morvelle
