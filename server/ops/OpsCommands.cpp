/*
 * Runs the verify and backup commands and returns their exit status. Run picks the command by the
 * first argument and passes on the rest, from which LedgerPath finds the SQLite file. Verify
 * checks that file's chain; CopyLedger copies the file first and then checks the chain of the
 * copy. A good report goes to out and a failure to err; the status is 0 for a verified chain, 1
 * for a failed copy or check and 2 for unusable arguments.
 */
#include "server/ops/OpsCommands.h"

#include "server/config/ServerConfig.h"
#include "server/ops/Backup.h"
#include "server/ops/ChainVerifier.h"
#include "server/ops/LogLine.h"

namespace PawmarkServer {
namespace {

// The report of a verification as key=value text after its first word.
std::string ReportText(const std::string& word, const ChainReport& report) {
    // A failure with failedBlock 7, height 6 and blocks 7 reads "ok=false block=7 problem=...
    // verified_height=6 blocks=7 ...". A negative failedBlock leaves block= out, and
    // verified_height= appears only when at least one block was counted.
    std::string text = word + " ok=" + (report.ok ? "true" : "false");
    if (!report.ok && report.failedBlock >= 0) text += " block=" + std::to_string(report.failedBlock);
    if (!report.ok) text += " problem=" + LogLine::Value(report.problem);
    if (report.ok)
        text += " height=" + std::to_string(report.height) + " head=" + report.headHash;
    else if (report.blocks > 0)
        text += " verified_height=" + std::to_string(report.height);
    text +=
        " blocks=" + std::to_string(report.blocks) + " transactions=" + std::to_string(report.transactions);
    return text;
}

// The SQLite ledger file named by the settings in args, or an error text.
std::optional<std::string> LedgerPath(const std::vector<std::string>& args, std::ostream& err) {
    const ConfigResult loaded = LoadServerConfig(args);
    // A request for help counts as a failure here too, since it names no ledger to work on.
    if (!loaded.error.empty() || loaded.showHelp) {
        err << "pawmark-server: " << (loaded.error.empty() ? "see --help" : loaded.error) << "\n";
        return std::nullopt;
    }
    auto path = loaded.config.SqlitePath();
    if (!path) err << "pawmark-server: only a sqlite: database can be verified or copied\n";
    return path;
}

int Verify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto path = LedgerPath(args, err);
    if (!path) return 2;
    const ChainReport report = ChainVerifier::VerifyFile(*path);
    (report.ok ? out : err) << ReportText("verify", report) << "\n";
    return report.ok ? 0 : 1;
}

// Takes its own copy of the arguments because --to and its value are removed before the rest goes
// to LedgerPath as server settings.
int CopyLedger(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    std::string target;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--to") continue;
        if (i + 1 < args.size()) target = args[i + 1];
        // The end is capped at the list's size: when --to is the last argument only that one is
        // erased, target stays empty and the command ends with status 2. Only the first --to is
        // handled.
        args.erase(args.begin() + static_cast<long>(i),
                   args.begin() + static_cast<long>(std::min(i + 2, args.size())));
        break;
    }
    if (target.empty()) {
        err << "pawmark-server: backup needs --to FILE\n";
        return 2;
    }
    const auto path = LedgerPath(args, err);
    if (!path) return 2;
    const Backup::Result copied = Backup::CopyLedger(*path, target);
    if (!copied.ok) {
        err << "backup ok=false problem=" << LogLine::Value(copied.error) << "\n";
        return 1;
    }
    // A copy is only as good as its chain: check it at once, while the original is still there.
    const ChainReport report = ChainVerifier::VerifyFile(target);
    (report.ok ? out : err) << ReportText("backup", report) << " target=" << LogLine::Value(target) << "\n";
    return report.ok ? 0 : 1;
}

}  // namespace

std::optional<int> OpsCommands::Run(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
    // No value means that the arguments name no command, which the caller can tell apart from
    // every exit status.
    if (args.empty()) return std::nullopt;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "verify") return Verify(rest, out, err);
    if (args[0] == "backup") return CopyLedger(rest, out, err);
    return std::nullopt;
}

std::string OpsCommands::HelpText() {
    return "\ncommands (instead of serving):\n"
           "  verify [--data DIR | --db URL]             check the whole stored chain offline; prints its\n"
           "                                             height and head hash, or the block that fails\n"
           "  backup --to FILE [--data DIR | --db URL]   online copy of the ledger (and FILE.pending, its\n"
           "                                             journal) while the server runs; verifies the copy\n";
}

}  // namespace PawmarkServer
