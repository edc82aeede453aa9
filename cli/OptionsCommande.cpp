/*
 * Turns the command line into an OptionsCommande, or throws ErreurUsage at the first thing it
 * can't accept. A single pass sorts the arguments into options and script names, and an option
 * that needs a value takes it from the argument list itself by moving the shared index. Rules that
 * link several options are checked only after that pass, which is why their order on the line
 * doesn't matter. The shift and the target date have their own parsers, outside the reader, and
 * the shift can be turned back into the text its parser accepts.
 */
#include "cli/OptionsCommande.h"

#include <charconv>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "moteur/dates/Calendrier.h"
#include "moteur/texte/Texte.h"

namespace morvelle {

namespace {

std::string Cite(std::string_view texte) { return "« " + std::string(texte) + " »"; }

// Upper bound accepted by LireFils. Zero is refused there too, so 0 in the options can only mean
// that no count was given.
constexpr unsigned filsMax = 256;

// Option longue éventuellement suivie de « =valeur ».
struct OptionLongue {
  // Both views point into the argument text and own nothing, so they must not outlive it.
  std::string_view nom;
  std::optional<std::string_view> valeur;
};

OptionLongue Decouper(std::string_view arg) {
  // Only the first equals sign splits: « --sortie=a=b » gives the value « a=b ». « --sortie= »
  // gives an empty value, which is not the same as none: Valeur returns it as is, and SansValeur
  // would refuse it.
  std::size_t egal = arg.find('=');
  if (egal == std::string_view::npos) return {arg, std::nullopt};
  return {arg.substr(0, egal), arg.substr(egal + 1)};
}

// Meant for one call of Lire: the index, the options and the shift flag are members that fill up
// during the pass and are not reset, except for the index.
class Lecteur {
 public:
  Lecteur(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  OptionsCommande Lire() {
    std::vector<std::string> scripts;
    bool finOptions = false;
    // The index is a member because Valeur also advances it, so the loop never sees a consumed
    // value as an argument of its own. It starts at 1 to skip the program name.
    for (i_ = 1; i_ < argc_; ++i_) {
      std::string_view arg = argv_[i_];
      // The size test comes before arg[0] so that an empty argument is not indexed. It also makes
      // a lone « - » a script name rather than an option.
      if (finOptions || arg.size() < 2 || arg[0] != '-') {
        scripts.emplace_back(arg);
      } else if (arg == "--") {
        finOptions = true;
      } else if (arg.starts_with("--")) {
        LireLongue(arg);
        // Leaves before the checks below, so help and version work without a script. A bad option
        // placed earlier on the line has already thrown.
        if (options_.aide || options_.version) return options_;
      } else {
        LireCourte(arg);
        if (options_.aide || options_.version) return options_;
      }
    }
    // From here on the whole line has been read, and the checks can compare options whatever order
    // they came in.
    if (scripts.empty()) throw ErreurUsage("script de création manquant");
    if (scripts.size() > 2) throw ErreurUsage("trop de scripts : " + Cite(scripts[2]));
    options_.scriptCreation = scripts[0];
    if (scripts.size() == 2) options_.scriptInserts = scripts[1];
    const bool choix = !options_.champs.empty() || options_.tous;
    if (options_.sortie && options_.apercu) throw ErreurUsage("--apercu n'écrit rien : sans --sortie");
    if (options_.sortie && !choix) throw ErreurUsage("--sortie demande --champ ou --tous");
    if (!options_.sortie && !options_.apercu && choix)
      throw ErreurUsage("--champ et --tous demandent --sortie ou --apercu");
    // The flag is needed because an explicit « --decalage +0j » would leave nothing in the
    // settings to show that it had been given.
    if (options_.jusqua && decalageDonne_) throw ErreurUsage("--jusqua et --decalage ne vont pas ensemble");
    if (options_.jusqua && !choix) throw ErreurUsage("--jusqua demande --champ ou --tous");
    return options_;
  }

 private:
  void LireLongue(std::string_view arg) {
    auto [nom, valeur] = Decouper(arg);
    if (nom == "--sortie") {
      options_.sortie = Valeur(nom, valeur);
    } else if (nom == "--champ") {
      // Repeats add up here, whereas a repeated --sortie or --fils keeps the last value.
      options_.champs.emplace_back(Valeur(nom, valeur));
    } else if (nom == "--decalage") {
      LireDecalage(Valeur(nom, valeur), options_.dates);
      decalageDonne_ = true;
    } else if (nom == "--jusqua") {
      options_.jusqua = LireJusqua(Valeur(nom, valeur));
    } else if (nom == "--apercu") {
      SansValeur(nom, valeur);
      options_.apercu = true;
    } else if (nom == "--ordre") {
      std::string ordre = Valeur(nom, valeur);
      if (ordre == "amj") {
        options_.dates.ordreAmj = true;
      } else if (ordre == "jma") {
        options_.dates.ordreAmj = false;
      } else {
        throw ErreurUsage("ordre inconnu " + Cite(ordre) + " : amj ou jma attendu");
      }
    } else if (nom == "--tous") {
      SansValeur(nom, valeur);
      options_.tous = true;
    } else if (nom == "--millesime") {
      SansValeur(nom, valeur);
      options_.dates.millesimeImplicite = true;
    } else if (nom == "--conserver-jour") {
      SansValeur(nom, valeur);
      options_.dates.conserverJour = true;
    } else if (nom == "--progres") {
      SansValeur(nom, valeur);
      options_.progres = true;
    } else if (nom == "--sans-progres") {
      SansValeur(nom, valeur);
      // With both progress options on the line, the last one wins; with neither, the optional
      // stays empty and the caller decides.
      options_.progres = false;
    } else if (nom == "--fils") {
      options_.fils = LireFils(nom, Valeur(nom, valeur));
    } else if (nom == "--horodatages") {
      SansValeur(nom, valeur);
      options_.horodatages = true;
    } else if (nom == "--aide" || nom == "--help") {
      SansValeur(nom, valeur);
      options_.aide = true;
    } else if (nom == "--version") {
      SansValeur(nom, valeur);
      options_.version = true;
    } else {
      throw ErreurUsage("option inconnue " + Cite(nom));
    }
  }

  // Short options can't be grouped: -h must stand alone, while whatever follows -o or -j in the
  // same argument is its value. « -j4 » gives « 4 », and « -j » alone takes the next argument.
  void LireCourte(std::string_view arg) {
    if (arg == "-h") {
      options_.aide = true;
    } else if (arg.starts_with("-o")) {
      std::optional<std::string_view> collee;
      if (arg.size() > 2) collee = arg.substr(2);
      options_.sortie = Valeur("-o", collee);
    } else if (arg.starts_with("-j")) {
      std::optional<std::string_view> collee;
      if (arg.size() > 2) collee = arg.substr(2);
      options_.fils = LireFils("-j", Valeur("-j", collee));
    } else {
      throw ErreurUsage("option inconnue " + Cite(arg));
    }
  }

  static unsigned LireFils(std::string_view nom, std::string_view texte) {
    unsigned n = 0;
    auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
    // Comparing the end pointer refuses trailing text such as « 4x », which from_chars would
    // otherwise read as 4. Empty text and a leading sign fail through the error code.
    if (erreur != std::errc() || fin != texte.data() + texte.size() || n < 1 || n > filsMax)
      throw ErreurUsage("l'option " + Cite(nom) + " demande un nombre de fils de 1 à " + std::to_string(filsMax) +
                        " : " + Cite(texte));
    return n;
  }

  // La valeur collée (« --sortie=F », « -oF ») ou l'argument suivant.
  std::string Valeur(std::string_view nom, std::optional<std::string_view> collee) {
    if (collee) return std::string(*collee);
    // The next argument is taken even when it starts with a dash, which « --decalage -3m » and «
    // -o - » rely on.
    if (i_ + 1 >= argc_) throw ErreurUsage("l'option " + Cite(nom) + " demande une valeur");
    return argv_[++i_];
  }

  static void SansValeur(std::string_view nom, std::optional<std::string_view> valeur) {
    if (valeur) throw ErreurUsage("l'option " + Cite(nom) + " ne prend pas de valeur");
  }

  int argc_;
  const char* const* argv_;
  int i_ = 1;
  OptionsCommande options_;
  bool decalageDonne_ = false;
};

}  // namespace

OptionsCommande LireOptions(int argc, const char* const* argv) { return Lecteur(argc, argv).Lire(); }

void LireDecalage(std::string_view texte, ReglagesDates& dates) {
  // Builds the exception without throwing it, so each place that fails has its own visible throw.
  auto invalide = [&] {
    return ErreurUsage("décalage invalide " + Cite(texte) + " : [+|-]N suivi de j, m ou a attendu (ex. -3m)");
  };
  // Worked example: « -3m » sets the sign and leaves « 3m », the last letter gives months, and the
  // remaining « 3 » becomes the number.
  std::string_view reste = texte;
  bool negatif = false;
  if (!reste.empty() && (reste.front() == '+' || reste.front() == '-')) {
    negatif = reste.front() == '-';
    reste.remove_prefix(1);
  }
  // At least one digit and the unit must remain, so « +j » stops here.
  if (reste.size() < 2) throw invalide();
  Unite unite;
  switch (reste.back()) {
    case 'j':
      unite = Unite::parJour;
      break;
    case 'm':
      unite = Unite::parMois;
      break;
    case 'a':
      unite = Unite::parAn;
      break;
    default:
      throw invalide();
  }
  reste.remove_suffix(1);
  // from_chars accepts a minus sign for a signed type, so without this loop « +-3m » would give -3
  // and break the split between number and sign.
  for (char c : reste)
    if (!EstChiffre(c)) throw invalide();
  // Comme la zone du nombre de la fenêtre : un entier 32 bits signé au plus.
  std::int32_t n = 0;
  auto [fin, erreur] = std::from_chars(reste.data(), reste.data() + reste.size(), n);
  // Only digits are left, so the failure that remains is overflow: 2147483647 passes and
  // 2147483648 doesn't.
  if (erreur != std::errc() || fin != reste.data() + reste.size())
    throw ErreurUsage("décalage trop grand " + Cite(texte) + " : au plus 2147483647");
  // The settings are written only once the whole text is accepted, so a throw leaves them
  // untouched.
  dates.nombre = n;
  dates.negatif = negatif;
  dates.unite = unite;
}

// Keeps to the form LireDecalage reads, with the sign always written: 3 months back gives « -3m ».
// A new unit has to be added to both.
std::string TexteDecalage(const ReglagesDates& dates) {
  const char unite = dates.unite == Unite::parMois ? 'm' : dates.unite == Unite::parAn ? 'a' : 'j';
  std::string texte(1, dates.negatif ? '-' : '+');
  texte += std::to_string(dates.nombre);
  texte += unite;
  return texte;
}

Jours LireJusqua(std::string_view texte) {
  if (texte == "aujourdhui") {
    const std::time_t maintenant = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&maintenant, &local) == nullptr) throw ErreurUsage("date du jour inconnue sur ce poste");
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
    return EncoderDate(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                       static_cast<unsigned>(local.tm_mday));
  }
  auto invalide = [&] { return ErreurUsage("date invalide " + Cite(texte) + " : AAAA-MM-JJ ou aujourdhui attendu"); };
  // The length is tested first, which keeps the two index reads and the fixed slices below within
  // the text. « 2024-3-15 » fails for having 9 characters.
  if (texte.size() != 10 || texte[4] != '-' || texte[7] != '-') throw invalide();
  int parties[3] = {};
  const std::size_t debuts[3] = {0, 5, 8}, longueurs[3] = {4, 2, 2};
  // « 2024-03-15 » is cut at 0, 5 and 8 into 2024, 3 and 15. Each slice is checked to be digits
  // only and has four at most, so the result of from_chars needs no test.
  for (int k = 0; k < 3; ++k) {
    const char* debut = texte.data() + debuts[k];
    const char* fin = debut + longueurs[k];
    for (const char* c = debut; c < fin; ++c)
      if (!EstChiffre(*c)) throw invalide();
    std::from_chars(debut, fin, parties[k]);
  }
  // Digits alone would let through a month 13, so the date is validated before it is encoded.
  if (!DateValide(parties[0], parties[1], parties[2])) throw invalide();
  return EncoderDate(parties[0], static_cast<unsigned>(parties[1]), static_cast<unsigned>(parties[2]));
}

// One literal made of adjacent pieces, which the caller must not free. It repeats option names,
// defaults and exit codes set in code, so a change there has to be carried over by hand.
const char* TexteAide() {
  return "Usage : morvelle-cli [OPTIONS] CREATION [INSERTS]\n"
         "        morvelle-cli [OPTIONS] DOSSIER\n"
         "Décale les dates des colonnes de type date d'un script SQL.\n"
         "\n"
         "CREATION est le script des « CREATE TABLE », INSERTS celui des « INSERT »\n"
         "(par défaut CREATION lui-même). DOSSIER est un export en plusieurs fichiers\n"
         "(mydumper…) : ses fichiers *.sql, *.sql.gz et *.sql.zst se lisent ensemble,\n"
         "ceux en -schema.sql d'abord, et --sortie nomme alors un dossier.\n"
         "Sans --sortie, affiche pour chaque champ date sa plus ancienne et sa plus\n"
         "récente date : « Table.colonne<TAB>AAAA-MM-JJ<TAB>AAAA-MM-JJ », ou « - » quand\n"
         "aucune date n'a été relevée.\n"
         "Avec --apercu, y ajoute les deux mêmes dates après le décalage, sans rien écrire\n"
         "(un champ non choisi garde les siennes).\n"
         "\n"
         "Options :\n"
         "  -o, --sortie FICHIER      écrit le script mis à jour dans FICHIER\n"
         "                            (« - » : sortie standard) ; pour un DOSSIER, le\n"
         "                            dossier à écrire\n"
         "      --champ TABLE.COLONNE\n"
         "                            met à jour ce champ (répétable ; casse et\n"
         "                            guillemets d'identifiant indifférents)\n"
         "      --tous                met à jour tous les champs date\n"
         "      --decalage [+|-]N(j|m|a)\n"
         "                            décale de N jours, mois ou années (défaut : +0j)\n"
         "      --jusqua AAAA-MM-JJ|aujourdhui\n"
         "                            décale en jours pour que la plus récente date des\n"
         "                            champs choisis devienne cette date (en semaines\n"
         "                            entières avec --conserver-jour) ; le décalage\n"
         "                            choisi s'écrit sur la sortie d'erreur\n"
         "      --apercu              affiche les intervalles avant et après le décalage\n"
         "                            des champs choisis, sans rien écrire\n"
         "      --ordre amj|jma       ordre des parties des dates : année-mois-jour ou\n"
         "                            jour-mois-année (défaut : amj)\n"
         "      --millesime           une année inférieure à 99 devient 2000 + année\n"
         "      --conserver-jour      avance la date décalée jusqu'au jour de la semaine\n"
         "                            d'origine\n"
         "      --horodatages         compte aussi les colonnes TIMESTAMP comme des\n"
         "                            colonnes date\n"
         "      --progres             affiche l'avancement sur la sortie d'erreur\n"
         "      --sans-progres        ne l'affiche pas (défaut hors d'un terminal)\n"
         "  -j, --fils N              N fils de travail : les fichiers d'un dossier se\n"
         "                            traitent N à la fois (défaut : un par cœur, 8 au\n"
         "                            plus ; -j 1 : un à la fois)\n"
         "  -h, --aide, --help        affiche cette aide\n"
         "      --version             affiche la version\n"
         "      --                    termine les options\n"
         "\n"
         "Codes de sortie :\n"
         "  0  terminé\n"
         "  1  échec sur un fichier\n"
         "  2  mauvaise utilisation\n"
         "  3  sortie écrite, mais des dates n'ont pu être converties\n"
         "  129, 130, 143  arrêté par SIGHUP, SIGINT ou SIGTERM (cible intacte)\n"
         "\n"
         "Un script dont le nom finit par .gz ou .zst est lu décompressé ; une sortie\n"
         "nommée ainsi s'écrit compressée.\n";
}

// MORVELLE_VERSION must expand to a string literal, as it is joined to its neighbours at compile
// time.
const char* TexteVersion() { return "morvelle-cli " MORVELLE_VERSION "\n"; }

}  // namespace morvelle
