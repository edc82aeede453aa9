// morvelle-cli : analyse et mise à jour des dates d'un script SQL depuis un terminal.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

#include "cli/ListeIntervalles.h"
#include "cli/ObservateurConsole.h"
#include "cli/OptionsCommande.h"
#include "moteur/fichiers/ContenuDossier.h"
#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/passes/Interruption.h"
#include "moteur/passes/Moteur.h"
#include "moteur/passes/TraitementDossier.h"
#include "moteur/texte/Messages.h"
#include "moteur/texte/TexteAffichable.h"

namespace morvelle {

namespace {

enum CodeSortie { termine = 0, echecFichier = 1, mauvaiseUtilisation = 2, datesNonConverties = 3 };

void EcrireErreur(const std::string& texte) {
  std::fputs(texte.c_str(), stderr);
  std::fputc('\n', stderr);
}

// Le compte rendu de fin, comme la boîte de la fenêtre : l'alerte, puis le détail par champ et
// les valeurs restées telles quelles.
int EcrireCompteRendu(const RapportPasse& rapport, const std::vector<std::string>& champs) {
  const RapportPasse::Alerte alerte = rapport.alerte();
  if (alerte == RapportPasse::Alerte::aucune) return termine;
  EcrireErreur(alerte == RapportPasse::Alerte::datesInvalides ? messages::datesInvalides : messages::formatDouteux);
  if (rapport.nbHorsCalendrier > 0) EcrireErreur(messages::TexteHorsCalendrier(rapport.nbHorsCalendrier));
  for (const std::string& ligne : rapport.LignesParChamp(champs)) EcrireErreur(ligne);
  for (const std::string& ligne : rapport.LignesNonConverties(champs)) EcrireErreur(ligne);
  return alerte == RapportPasse::Alerte::datesInvalides ? datesNonConverties : termine;
}

// Un nom de --champ qui ne désigne aucun champ du script est une faute de frappe.
void VerifierNoms(const Selection& selection, const std::vector<std::string>& champs) {
  const std::vector<std::string> inconnus = selection.NomsInconnus(champs);
  if (champs.empty() || inconnus.empty()) return;
  std::string message = "champ inconnu « " + inconnus.front() + " » ; champs du script :";
  for (const std::string& entree : champs) message += "\n  " + TexteAffichable(entree);
  throw ErreurUsage(message);
}

// --jusqua : le décalage en jours qui amène la plus récente date des champs choisis à la date
// demandée, écrit comme --decalage l'écrirait.
void ReglerJusqua(const ResultatAnalyse& analyse, const Selection& selection, Jours cible, ReglagesDates& dates) {
  const std::optional<Jours> plusRecente = analyse.catalogue.PlusRecente(selection);
  if (!plusRecente) throw ErreurUsage("--jusqua : aucune date relevée dans les champs choisis");
  dates.AllerJusqua(*plusRecente, cible);
  EcrireErreur("Décalage choisi : " + TexteDecalage(dates));
}

// Sans --sortie : la liste des intervalles, ou l'aperçu de la mise à jour.
int EcrireReleve(const ResultatAnalyse& lu, const OptionsCommande& options, const Selection& selection,
                 ReglagesDates& dates) {
  const std::vector<std::string> champs = lu.champs();
  if (champs.empty()) {
    EcrireErreur(messages::aucunChampDate);
    return termine;
  }
  if (options.apercu) {
    VerifierNoms(selection, champs);
    if (options.jusqua) ReglerJusqua(lu, selection, *options.jusqua, dates);
    EcrireApercu(champs, lu.catalogue.Apercevoir(selection, dates), stdout);
  } else {
    EcrireIntervalles(champs, lu.intervalles(), stdout);
  }
  if (std::fflush(stdout) != 0) throw ErreurFichier(errno, "-");
  if (!lu.rapport.formatPlausible) EcrireErreur(messages::formatDouteux);
  return termine;
}

int EcrireFinMiseAJour(const ResultatMiseAJour& maj, bool progres) {
  const std::vector<std::string> champs = maj.analyse.champs();
  if (champs.empty()) {
    EcrireErreur(messages::aucunChampDate);
    return termine;
  }
  // L'avancement montré, la ligne d'état se termine comme celle de la fenêtre.
  if (progres) EcrireErreur(messages::TexteFinTraitement(maj.rapport.nbDecalees(), maj.rapport.nbChampsDecales()));
  return EcrireCompteRendu(maj.rapport, champs);
}

// Un dossier d'export : relevé de tous ses scripts, ou mise à jour vers un dossier.
int ExecuterDossier(const OptionsCommande& options, const Selection& selection, ReglagesDates& dates,
                    ObservateurConsole& console, bool progres) {
  if (options.scriptInserts)
    throw ErreurUsage("un dossier se lit seul, sans second script : « " + *options.scriptInserts + " »");
  if (options.sortie && *options.sortie == "-")
    throw ErreurUsage("la sortie d'un dossier est un dossier, pas la sortie standard");
  ReglagesAnalyse analyse;
  analyse.horodatages = options.horodatages;
  const TraitementDossier dossier(options.scriptCreation, analyse, options.fils);
  if (!options.sortie || options.jusqua) {
    // --jusqua relève d'abord les dates, comme pour un script.
    const ResultatAnalyse lu = dossier.Relever(dates, console);
    console.TerminerProgres();
    if (!options.sortie) return EcrireReleve(lu, options, selection, dates);
    if (lu.catalogue.nbLignesCh() == 0) return EcrireFinMiseAJour(ResultatMiseAJour{}, progres);
    VerifierNoms(selection, lu.champs());
    ReglerJusqua(lu, selection, *options.jusqua, dates);
  }
  const ResultatMiseAJour maj =
      dossier.MettreAJour(*options.sortie, selection, dates, console,
                          [&](const std::vector<std::string>& champs) { VerifierNoms(selection, champs); });
  console.TerminerProgres();
  return EcrireFinMiseAJour(maj, progres);
}

int Executer(int argc, const char* const* argv) {
  OptionsCommande options = LireOptions(argc, argv);
  if (options.aide) {
    std::fputs(TexteAide(), stdout);
    return termine;
  }
  if (options.version) {
    std::fputs(TexteVersion(), stdout);
    return termine;
  }
  ObservateurConsole::InstallerSignaux();
  const bool progres = options.progres.value_or(isatty(fileno(stderr)) != 0);
  ObservateurConsole console(progres);
  const Moteur moteur;
  ReglagesAnalyse analyse;
  analyse.horodatages = options.horodatages;
  ReglagesDates dates = options.dates;
  Selection selection;
  selection.tous = options.tous;
  selection.noms = options.champs;
  std::optional<std::filesystem::path> inserts;
  if (options.scriptInserts) inserts = *options.scriptInserts;
  const bool unScript = !inserts || *inserts == options.scriptCreation;
  if (ContenuDossier::EstDossier(options.scriptCreation))
    return ExecuterDossier(options, selection, dates, console, progres);

  if (!options.sortie) {
    const ResultatAnalyse lu = moteur.LireScripts(options.scriptCreation, inserts, {}, analyse, dates, console);
    console.TerminerProgres();
    return EcrireReleve(lu, options, selection, dates);
  }

  ResultatMiseAJour maj;
  if (unScript && !options.jusqua) {
    // Un seul script : ses définitions et ses INSERT se lisent ensemble, en une lecture (un
    // tube ou l'entrée standard ne se lisent qu'une fois).
    maj = moteur.MettreAJourEnUneLecture(
        options.scriptCreation, *options.sortie, analyse, selection, dates, console,
        [&](const std::vector<std::string>& champs) { VerifierNoms(selection, champs); });
  } else {
    // --jusqua relève d'abord les dates, puis relit le script pour la mise à jour.
    if (options.jusqua && !Moteur::Relisible(inserts.value_or(options.scriptCreation)))
      throw ErreurUsage("--jusqua relit le script : un tube ou l'entrée standard ne se lisent qu'une fois");
    const ResultatAnalyse lu =
        moteur.LireScripts(options.scriptCreation, inserts, {}, analyse, dates, console, options.jusqua.has_value());
    maj.analyse = lu;
    if (lu.catalogue.nbLignesCh() > 0) {
      VerifierNoms(selection, lu.champs());
      if (options.jusqua) {
        console.TerminerProgres();
        ReglerJusqua(lu, selection, *options.jusqua, dates);
      }
      maj = moteur.MettreAJour(lu, *options.sortie, selection, dates, console);
    }
  }
  console.TerminerProgres();
  return EcrireFinMiseAJour(maj, progres);
}

}  // namespace

}  // namespace morvelle

int main(int argc, char** argv) {
  using namespace morvelle;
  // La console est détruite avant chaque message d'échec : la ligne d'avancement est close.
  try {
    return Executer(argc, argv);
  } catch (const ErreurUsage& e) {
    EcrireErreur(std::string("morvelle-cli : ") + e.what());
    EcrireErreur("Essayez « morvelle-cli --aide » pour plus d'informations.");
    return mauvaiseUtilisation;
  } catch (const Interruption&) {
    // La sortie est abandonnée : la cible reste telle qu'elle était, aucun fichier ne reste.
    EcrireErreur(messages::traitementInterrompu);
    return 128 + static_cast<int>(ObservateurConsole::SignalRecu());
  } catch (const ErreurFichier& e) {
    // Un signal qui interrompt une attente (l'ouverture d'un tube sans lecteur) est un arrêt.
    if (ObservateurConsole::SignalRecu() != 0) {
      EcrireErreur(messages::traitementInterrompu);
      return 128 + static_cast<int>(ObservateurConsole::SignalRecu());
    }
    EcrireErreur(e.what());
  } catch (const std::bad_alloc&) {
    EcrireErreur("Mémoire insuffisante.");
  } catch (const std::exception& e) {
    EcrireErreur(std::string("Erreur inattendue : ") + e.what());
  } catch (...) {
    EcrireErreur("Erreur inattendue.");
  }
  return echecFichier;
}
