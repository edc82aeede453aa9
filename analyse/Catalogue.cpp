/*
 * Keeps the tables in script order, each with its date columns, and finds them again by key
 * through an index of positions. A table is registered first, then its columns; ConstruireLiens
 * comes last and flattens the whole into one list, which does not follow later additions until it
 * is rebuilt.
 */
#include "analyse/Catalogue.h"

#include "analyse/Texte.h"

namespace morvelle {

void ChampDate::Relever(DateSerie d) {
  // The first date sets both bounds, because the initial 0 would pass for a real minimum.
  if (!dateRelevee) {
    dateRelevee = true;
    dateMin = dateMax = d;
    return;
  }
  if (d < dateMin) dateMin = d;
  if (d > dateMax) dateMax = d;
}

void TableDate::EnregistrerChamp(int rang, std::string_view nom) {
  ChampDate champ;
  champ.nomChamp = nom;
  champ.cle = CleNom(nom);
  champ.rangChamp = rang;
  champs.push_back(std::move(champ));
  // The gaps left by other columns hold -1: rank 3 on an empty table gives {-1, -1, -1, 0}.
  if (indiceParRang.size() <= static_cast<std::size_t>(rang)) indiceParRang.resize(rang + 1, -1);
  indiceParRang[rang] = static_cast<int>(champs.size()) - 1;
}

int TableDate::ChercherChamp(std::string_view cleColonne) const {
  for (std::size_t c = 0; c < champs.size(); ++c)
    if (champs[c].cle == cleColonne) return static_cast<int>(c);
  return -1;
}

void Catalogue::Vider() {
  tables.clear();
  lienCh.clear();
  indexTables_.clear();
}

TableDate& Catalogue::EnregistrerTable(std::string_view nomTable) {
  TableDate table;
  table.nomTable = RognerGauche(nomTable);
  table.cle = CleNom(table.nomTable);
  // emplace ne remplace pas : la première définition d'un nom reste celle qu'on trouve.
  indexTables_.emplace(table.cle, static_cast<int>(tables.size()));
  tables.push_back(std::move(table));
  // The reference lasts until the next table is added, which may move the vector's elements.
  return tables.back();
}

const TableDate* Catalogue::ChercherTable(std::string_view cleTable) const {
  auto it = indexTables_.find(cleTable);
  return it == indexTables_.end() ? nullptr : &tables[it->second];
}

TableDate* Catalogue::ChercherTable(std::string_view cleTable) {
  return const_cast<TableDate*>(static_cast<const Catalogue*>(this)->ChercherTable(cleTable));
}

void Catalogue::ConstruireLiens() {
  lienCh.clear();
  for (std::size_t t = 0; t < tables.size(); ++t)
    for (std::size_t c = 0; c < tables[t].champs.size(); ++c)
      lienCh.push_back({static_cast<int>(t), static_cast<int>(c)});
}

std::string Catalogue::EntreeChamp(std::size_t k) const {
  const LienChamp& l = lienCh[k];
  return tables[l.t].nomTable + "." + tables[l.t].champs[l.c].nomChamp;
}

}  // namespace morvelle
