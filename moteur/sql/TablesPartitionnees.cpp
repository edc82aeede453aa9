/*
 * Keeps a model of partitioned tables and tells whether a date, once rewritten, still falls in the
 * partition that held it. Parents and their partitions are registered first, and rows are then
 * checked against them, either through the parent, where the read value finds the partition, or by
 * climbing from a partition table to its ancestors. A table that might be attached later only has
 * its extreme rows remembered, and attaching it tests them. Lookups use sorted slices rebuilt on
 * demand, and a generation counter tells when the cached role of a table is stale.
 */
#include "moteur/sql/TablesPartitionnees.h"

#include <algorithm>

#include "moteur/dates/HeureDuJour.h"
#include "moteur/sql/Catalogue.h"

namespace morvelle {

// Only the days form rounds, down to the start of the day. For i = -1 the numerator becomes
// -microsecondesParJour, so the day is -1, where plain division would truncate to 0 and move the
// instant into 1 January 1970.
TablesPartitionnees::Instant TablesPartitionnees::Ramener(Instant i, Forme forme) {
  if (forme != Forme::jours) return i;
  // Division par défaut : une date avant 1970 reste dans son jour.
  const Instant jour = i >= 0 ? i / microsecondesParJour : (i - microsecondesParJour + 1) / microsecondesParJour;
  return jour * microsecondesParJour;
}

void TablesPartitionnees::DefinirMere(int table, Methode methode, std::vector<Cle> cles) {
  ++generation_;
  int m;
  if (const auto i = mereDeTable_.find(table); i != mereDeTable_.end()) {
    // A redefined parent keeps its rank, but the attachments to it must go, because their
    // partition ranks would point into the list emptied just below.
    m = i->second;
    for (auto p = partitionDeTable_.begin(); p != partitionDeTable_.end();)
      p = p->second.mere == m ? partitionDeTable_.erase(p) : std::next(p);
    meres_[static_cast<std::size_t>(m)] = Mere{};
  } else {
    m = static_cast<int>(meres_.size());
    meres_.emplace_back();
    indexLu_.emplace_back();
    indexEcrit_.emplace_back();
    mereDeTable_.emplace(table, m);
  }
  Mere& mere = meres_[static_cast<std::size_t>(m)];
  mere.table = table;
  mere.methode = methode;
  mere.cles = std::move(cles);
  indexLu_[static_cast<std::size_t>(m)] = Index{};
  indexEcrit_[static_cast<std::size_t>(m)] = Index{};
}

const TablesPartitionnees::Mere* TablesPartitionnees::MereDe(int table) const {
  const auto i = mereDeTable_.find(table);
  return i == mereDeTable_.end() ? nullptr : &meres_[static_cast<std::size_t>(i->second)];
}

void TablesPartitionnees::PartitionsDansLaTable(int mere) {
  const auto i = mereDeTable_.find(mere);
  if (i == mereDeTable_.end()) return;
  // RoleDe follows unattached tables only for parents that still have this flag, so cached roles
  // must be recomputed as well.
  meres_[static_cast<std::size_t>(i->second)].partitionsTables = false;
  ++generation_;
}

void TablesPartitionnees::Desordonner(int mere) {
  const auto i = mereDeTable_.find(mere);
  if (i != mereDeTable_.end()) meres_[static_cast<std::size_t>(i->second)].ordonnee = false;
}

TablesPartitionnees::Borne TablesPartitionnees::DernierHaut(int mere) const {
  const Mere* m = MereDe(mere);
  // An unknown or empty parent yields the default bound, a minimum, so a first partition that
  // takes it as its low bound is open downwards.
  if (m == nullptr || m->partitions.empty()) return Borne{};
  return m->partitions.back().haut;
}

std::vector<TablesPartitionnees::RangeeHors> TablesPartitionnees::Ajouter(int mere, Partition partition) {
  std::vector<RangeeHors> hors;
  const auto i = mereDeTable_.find(mere);
  if (i == mereDeTable_.end()) return hors;
  const int m = i->second;
  Mere& laMere = meres_[static_cast<std::size_t>(m)];
  laMere.partitions.push_back(std::move(partition));
  // Both indexes are invalidated before any test below, since Dans consults the written one for a
  // default partition.
  indexLu_[static_cast<std::size_t>(m)].pret = false;
  indexEcrit_[static_cast<std::size_t>(m)].pret = false;
  const Partition& p = laMere.partitions.back();
  // Without a table of its own, the partition changes no table's role; its rows are checked
  // through the parent.
  if (p.table < 0) return hors;
  ++generation_;
  partitionDeTable_[p.table] = {m, static_cast<int>(laMere.partitions.size()) - 1};
  // Les rangées lues avant le rattachement (une table chargée puis rattachée) : les deux
  // extrêmes de ce qui est écrit suffisent à savoir si une rangée sort d'un intervalle.
  const auto s = suivis_.find(p.table);
  if (s == suivis_.end()) return hors;
  // Following ends here: the record is taken out of the map, and the new generation makes RoleDe
  // see the table as a partition from now on.
  const Suivi suivi = std::move(s->second);
  suivis_.erase(s);
  if (!suivi.vu) return hors;
  const TableDate& table = catalogue_.tables[static_cast<std::size_t>(p.table)];
  const Cle* cle = CleSimple(laMere, table.champs[static_cast<std::size_t>(suivi.champ)].cle);
  if (cle == nullptr) return hors;
  if (!Dans(m, p, Ramener(suivi.min, cle->forme))) hors.push_back(suivi.rangeeMin);
  // When both extremes are equal, the first test has already covered them, and the row is not
  // reported twice.
  if (suivi.max != suivi.min && !Dans(m, p, Ramener(suivi.max, cle->forme))) hors.push_back(suivi.rangeeMax);
  return hors;
}

// Returns null for a composite key, hashing, an expression or another column, and callers then
// skip the check. The pointer leads into mere.cles, so it must not outlive a redefinition of that
// parent.
const TablesPartitionnees::Cle* TablesPartitionnees::CleSimple(const Mere& mere, std::string_view colonne) {
  if (mere.cles.size() != 1 || mere.methode == Methode::hachage) return nullptr;
  const Cle& cle = mere.cles.front();
  if (cle.forme == Forme::expression || cle.colonne != colonne) return nullptr;
  return &cle;
}

bool TablesPartitionnees::Dans(int indiceMere, const Partition& p, Instant ecrite) {
  switch (p.genre) {
    case Genre::intervalle:
      // The high bound is excluded: a value equal to haut.ecrite is out. A low bound of maximum or
      // a high bound of minimum admits nothing.
      return (p.bas.genre == Borne::Genre::minimum ||
              (p.bas.genre == Borne::Genre::valeur && ecrite >= p.bas.ecrite)) &&
             (p.haut.genre == Borne::Genre::maximum ||
              (p.haut.genre == Borne::Genre::valeur && ecrite < p.haut.ecrite));
    case Genre::liste:
      return std::any_of(p.valeurs.begin(), p.valeurs.end(), [&](const Borne& v) { return v.ecrite == ecrite; });
    case Genre::defaut:
      // Ce qu'aucune autre partition ne prend, une fois décalées.
      return !meres_[static_cast<std::size_t>(indiceMere)].ordonnee || Trouver(indiceMere, ecrite, true) < 0;
    case Genre::inconnue:
      break;
  }
  // Bounds that could not be read never make a row fail.
  return true;
}

// The read and written bounds have separate indexes, each built on the first search after a
// change. Default and unknown partitions get no slice, so -1 can also mean that one of them takes
// the instant.
int TablesPartitionnees::Trouver(int indiceMere, Instant instant, bool ecrite) {
  const Mere& mere = meres_[static_cast<std::size_t>(indiceMere)];
  Index& index = (ecrite ? indexEcrit_ : indexLu_)[static_cast<std::size_t>(indiceMere)];
  if (!index.pret) {
    index.tranches.clear();
    const auto borne = [&](const Borne& b, Instant infini) {
      if (b.genre != Borne::Genre::valeur) return infini;
      return ecrite ? b.ecrite : b.lue;
    };
    for (std::size_t k = 0; k < mere.partitions.size(); ++k) {
      const Partition& p = mere.partitions[k];
      const int rang = static_cast<int>(k);
      if (p.genre == Genre::intervalle) {
        const Instant debut = p.bas.genre == Borne::Genre::maximum ? plus : borne(p.bas, moins);
        const Instant fin = p.haut.genre == Borne::Genre::minimum ? moins : borne(p.haut, plus);
        // Empty or reversed intervals are dropped, including those starting at maximum or ending
        // at minimum.
        if (debut < fin) index.tranches.push_back({debut, fin, rang});
      } else if (p.genre == Genre::liste) {
        for (const Borne& v : p.valeurs) {
          const Instant x = ecrite ? v.ecrite : v.lue;
          // A listed value becomes a slice one microsecond wide; the test on plus avoids a signed
          // overflow.
          index.tranches.push_back({x, x == plus ? plus : x + 1, rang});
        }
      }
    }
    std::sort(index.tranches.begin(), index.tranches.end(),
              [](const Tranche& a, const Tranche& b) { return a.debut < b.debut; });
    index.pret = true;
  }
  const auto apres = std::upper_bound(index.tranches.begin(), index.tranches.end(), instant,
                                      [](Instant x, const Tranche& t) { return x < t.debut; });
  // The candidate is the last slice starting at or before the instant, which assumes slices do not
  // overlap. With [0, 10) and [20, 30), instant 15 selects the first slice, fails 15 < 10 and
  // gives -1.
  if (apres == index.tranches.begin()) return -1;
  const Tranche& t = *std::prev(apres);
  return instant < t.fin ? t.partition : -1;
}

std::uint8_t TablesPartitionnees::RoleDe(int table) {
  const auto t = static_cast<std::size_t>(table);
  if (t >= roles_.size()) {
    roles_.resize(t + 1, aucun);
    generations_.resize(t + 1, 0);
  }
  // New slots hold generation 0 while generation_ starts at 1, so they are computed on first use.
  // Any change that affects roles must increment generation_.
  if (generations_[t] == generation_) return roles_[t];
  generations_[t] = generation_;
  std::uint8_t role = aucun;
  if (mereDeTable_.count(table) > 0) role |= mere;
  if (partitionDeTable_.count(table) > 0) role |= partition;
  if (role == aucun) {
    // Une table qui a la colonne de la clé d'une table mère de PostgreSQL peut en devenir une
    // partition plus loin (ALTER TABLE … ATTACH PARTITION après ses données).
    const TableDate& laTable = catalogue_.tables[t];
    for (std::size_t c = 0; c < laTable.champs.size() && role == aucun; ++c)
      for (const Mere& m : meres_)
        if (m.partitionsTables && CleSimple(m, laTable.champs[c].cle) != nullptr) {
          Suivi& s = suivis_[table];
          // A table is followed for a single column, and the first one found is kept when roles
          // are recomputed.
          if (s.champ < 0) s.champ = static_cast<int>(c);
          role = suivie;
          break;
        }
  }
  roles_[t] = role;
  return role;
}

bool TablesPartitionnees::Verifier(int table, int champ, Instant lue, Instant ecrite, long ligne,
                                   std::string_view texte) {
  const std::uint8_t role = RoleDe(table);
  if (role == aucun) return true;
  const std::string& colonne =
      catalogue_.tables[static_cast<std::size_t>(table)].champs[static_cast<std::size_t>(champ)].cle;
  if ((role & suivie) != 0) {
    Suivi& s = suivis_[table];
    if (s.champ != champ) return true;
    const auto garder = [&](RangeeHors& r) {
      r.champ = champ;
      r.ligne = ligne;
      r.texte = texte;
    };
    // The initial zeros of min and max are not data, so the first row must set both extremes; that
    // is why vu is set only after the two tests.
    if (!s.vu || ecrite < s.min) {
      s.min = ecrite;
      garder(s.rangeeMin);
    }
    if (!s.vu || ecrite > s.max) {
      s.max = ecrite;
      garder(s.rangeeMax);
    }
    s.vu = true;
    return true;
  }
  if ((role & mere) != 0) {
    // Rangée donnée à la table mère : elle allait à la partition qui prenait sa valeur lue.
    const int m = mereDeTable_.at(table);
    const Mere& laMere = meres_[static_cast<std::size_t>(m)];
    const Cle* cle = CleSimple(laMere, colonne);
    if (cle != nullptr && laMere.ordonnee) {
      int k = Trouver(m, Ramener(lue, cle->forme), false);
      // No slice takes the read value, so the row was in the default partition if there is one;
      // otherwise nothing is checked at this level.
      if (k < 0) {
        const auto d = std::find_if(laMere.partitions.begin(), laMere.partitions.end(),
                                    [](const Partition& p) { return p.genre == Genre::defaut; });
        if (d != laMere.partitions.end()) k = static_cast<int>(d - laMere.partitions.begin());
      }
      if (k >= 0) {
        // With bounds read as [0, 100) and written as [30, 130), a row read at 90 and written at
        // 120 stays; had the bounds remained unshifted, 120 would be out.
        if (!Dans(m, laMere.partitions[static_cast<std::size_t>(k)], Ramener(ecrite, cle->forme))) return false;
      }
    }
  }
  // Une partition, et la partition qu'est sa table mère, jusqu'à la racine.
  int t = table;
  // The cap of 32 levels ends the climb even if attachments form a loop. Each level is tested only
  // when its key is this same column name.
  for (int niveau = 0; niveau < 32; ++niveau) {
    const auto r = partitionDeTable_.find(t);
    if (r == partitionDeTable_.end()) break;
    const Mere& laMere = meres_[static_cast<std::size_t>(r->second.mere)];
    const Cle* cle = CleSimple(laMere, colonne);
    if (cle != nullptr) {
      const Partition& p = laMere.partitions[static_cast<std::size_t>(r->second.partition)];
      if (!Dans(r->second.mere, p, Ramener(ecrite, cle->forme))) return false;
    }
    t = laMere.table;
  }
  return true;
}

}  // namespace morvelle
