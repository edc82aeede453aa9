#include "insertions/AnalyseInsert.h"

#include <algorithm>

#include "analyse/Catalogue.h"
#include "analyse/Citation.h"
#include "analyse/Dialecte.h"
#include "analyse/LectureInstruction.h"
#include "analyse/Texte.h"
#include "insertions/ConversionDate.h"
#include "insertions/RemplacementValeur.h"

namespace morvelle {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Fin de la ligne de sortie qui contient `pos` : la première marque au-delà, ou `n`.
std::size_t FinLigneDe(const std::vector<std::size_t>& marques, std::size_t pos, std::size_t n) {
  auto it = std::upper_bound(marques.begin(), marques.end(), pos);
  return it == marques.end() ? n : *it;
}

bool EstDebutLigne(const std::vector<std::size_t>& marques, std::size_t pos) {
  return std::binary_search(marques.begin(), marques.end(), pos);
}

std::size_t SauterBlancsEtCommentaires(std::string_view texte, std::size_t pos,
                                       const std::vector<std::size_t>& marques) {
  for (;;) {
    pos = SauterBlancs(texte, pos);
    if (!OuvreCommentaire(texte, pos)) return pos;
    pos = SauterCommentaire(texte, pos, FinLigneDe(marques, pos, texte.size()));
  }
}

// Fin d'un élément de liste : la « , » ou la « ) » de même niveau, hors citations et
// commentaires, ou la fin. Les crochets comptent comme des parenthèses : un nom [a, b] ou un
// tableau ARRAY[1, 2] ne se coupe pas à sa virgule.
std::size_t FinElement(std::string_view texte, std::size_t pos, bool antislash,
                       const std::vector<std::size_t>& marques) {
  long profondeur = 0;
  const std::size_t n = texte.size();
  static constexpr EnsembleOctets significatifs("'\"`-/([)],");
  while ((pos = significatifs.Prochain(texte, pos)) < n) {
    const char c = texte[pos];
    if (const std::size_t apres =
            SauterCiteOuCommentaire(texte, pos, antislash, [&] { return FinLigneDe(marques, pos, n); });
        apres != pos) {
      pos = apres;
      continue;
    }
    if (c == '(' || c == '[') {
      ++profondeur;
    } else if (c == ')' || c == ']') {
      if (profondeur == 0) {
        if (c == ')') return pos;
      } else {
        --profondeur;
      }
    } else if (c == ',' && profondeur == 0) {
      return pos;
    }
    ++pos;
  }
  return n;
}

}  // namespace

AnalyseurInsert::AnalyseurInsert(Catalogue& catalogue, ConvertisseurDate& convertisseur, Reecriture* reecriture,
                                 const Dialecte& dialecte)
    : catalogue_(catalogue),
      convertisseur_(convertisseur),
      reecriture_(reecriture),
      dialecte_(dialecte),
      enAnalyse_(reecriture == nullptr) {}

void AnalyseurInsert::AnalyserInsert(const Instruction& instruction, std::size_t posInsert) {
  std::string_view texte = instruction.instr;
  const std::size_t n = texte.size();

  // Le mot VALUES au premier niveau, hors citations ; la première « ( » avant lui ouvre la liste
  // des colonnes.
  std::size_t posValues = npos;
  std::size_t posListe = npos;
  long profondeur = 0;
  const std::vector<std::size_t>& marques = instruction.finLigne;
  static constexpr EnsembleOctets significatifs("'\"`-/[()Vv");
  for (std::size_t i = posInsert + 6; (i = significatifs.Prochain(texte, i)) < n;) {
    const char c = texte[i];
    if (const std::size_t apres =
            SauterCiteOuCommentaire(texte, i, dialecte_.antislashEchappe, [&] { return FinLigneDe(marques, i, n); });
        apres != i) {
      i = apres;
      continue;
    }
    if (c == '[') {  // identifiant entre crochets
      const std::size_t fin = texte.find(']', i);
      i = fin == npos ? n : fin + 1;
      continue;
    }
    if (c == '(') {
      if (profondeur == 0 && posListe == npos) posListe = i;
      ++profondeur;
    } else if (c == ')') {
      --profondeur;
    } else if ((c == 'V' || c == 'v') && profondeur == 0 && CommencePar(texte.substr(i), "VALUES") &&
               (!EstCarIdentifiant(texte[i - 1]) || EstDebutLigne(marques, i)) &&
               (i + 6 >= n || !EstCarIdentifiant(texte[i + 6]) || EstDebutLigne(marques, i + 6))) {
      // Les lignes sont jointes sans rien entre elles : un début de ligne sépare aussi les mots.
      posValues = i;
      break;
    }
    ++i;
  }
  if (posValues == npos) return;

  // Le nom de la table est le dernier mot avant la liste des colonnes ou VALUES.
  const std::size_t finTete = posListe != npos ? posListe : posValues;
  std::string_view nomLu;
  for (std::size_t p = SauterBlancs(texte, posInsert + 6); p < finTete; p = SauterBlancs(texte, p)) {
    std::size_t fin = std::min(FinNom(texte, p, '(', dialecte_.antislashEchappe), finTete);
    if (fin == p) break;
    nomLu = texte.substr(p, fin - p);
    p = fin;
  }
  if (nomLu.empty()) return;
  CalculerCle(nomLu, cle_);
  TableDate* table = catalogue_.ChercherTable(cle_);
  if (table == nullptr) return;

  listeColonnes_ = posListe != npos;
  if (listeColonnes_) {
    lienVal_.assign(1, -1);
    std::size_t p = posListe + 1;
    for (;;) {
      std::size_t fin = FinElement(texte, p, dialecte_.antislashEchappe, instruction.finLigne);
      CalculerCle(texte.substr(p, fin - p), cle_);
      int c = table->ChercherChamp(cle_);
      if (c >= 0 && !enAnalyse_ && !table->champs[c].champChoisi) c = -1;
      lienVal_.push_back(c);
      if (fin >= n || texte[fin] == ')') break;
      p = fin + 1;
    }
  }

  std::size_t p = texte.find('(', posValues + 6);
  if (p == npos) return;
  LireValeurs(instruction, p, *table);
}

void AnalyseurInsert::LireValeurs(const Instruction& instruction, std::size_t pos, TableDate& table) {
  std::string_view texte = instruction.instr;
  const std::size_t n = texte.size();
  // Chaque ligne (…) de la liste numérote ses valeurs à partir de 1 ; ce qui suit la dernière
  // (« ; », ON DUPLICATE KEY…) n'est pas une valeur.
  while (pos < n && texte[pos] == '(') {
    ++pos;
    int numValeur = 0;
    for (;;) {
      std::size_t debut = SauterBlancsEtCommentaires(texte, pos, instruction.finLigne);
      std::size_t fin = FinElement(texte, debut, dialecte_.antislashEchappe, instruction.finLigne);
      TraiterValeur(texte, debut, fin, ++numValeur, table);
      if (fin >= n) return;
      pos = fin + 1;
      if (texte[fin] == ')') break;
    }
    pos = SauterBlancsEtCommentaires(texte, pos, instruction.finLigne);
    if (pos >= n || texte[pos] != ',') return;
    pos = SauterBlancsEtCommentaires(texte, pos + 1, instruction.finLigne);
  }
}

void AnalyseurInsert::TraiterValeur(std::string_view texte, std::size_t debut, std::size_t fin, int numValeur,
                                    TableDate& table) {
  int c;
  if (listeColonnes_) {
    c = static_cast<std::size_t>(numValeur) < lienVal_.size() ? lienVal_[numValeur] : -1;
  } else {
    c = table.ChampAuRang(numValeur);
    if (c >= 0 && !enAnalyse_ && !table.champs[c].champChoisi) c = -1;
  }
  if (c < 0) return;
  // Les blancs autour de la valeur ne sont pas à elle : ils restent en place.
  std::string_view brute = texte.substr(debut, fin - debut);
  std::string_view valeur = RognerDroite(brute);
  std::string_view nouvelleValeur = convertisseur_.ConvertirDate(valeur, table.champs[c]);
  if (!nouvelleValeur.empty() && reecriture_ != nullptr)
    reecriture_->RemplacerValeur(debut, valeur.size(), nouvelleValeur);
}

}  // namespace morvelle
