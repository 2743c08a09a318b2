#pragma once
// CDataLoss: the files of the open data that changed or went away while the program
// had them open: a file cut or rewritten under it, a card pulled out. A reader that
// finds one says so (Note) and gives what it lost as no value, never as the bytes it
// found there. The user hears of each such file once: the listener the program
// installs learns that there is news and takes the files not yet told; a report or
// table export on data that lost a file fails with DataLossText instead of writing
// one, and tells it so. Opening new data starts afresh (Forget).
// Data read once and kept (a COMTRADE record shown, a raw waveform record analysed)
// are not read again before a report or an export writes them: whoever keeps them
// holds a Check, which looks whether their files are still the ones read and notes
// those that are not. A report or an export asks CheckNow as it starts and before it
// writes.

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CDataLoss {
public:
    static CDataLoss& Instance();

    // Any thread. The first note of a file is logged; the listener hears of it unless
    // a job that tells the user itself runs (Quiet).
    void Note(const std::filesystem::path& file);
    // The data open now are new: the files lost before belong to data no longer open.
    void Forget();
    // The first file the open data lost; nothing while they lost none.
    std::optional<std::filesystem::path> First() const;
    // Any thread. Runs every check, then the first file the open data lost.
    std::optional<std::filesystem::path> CheckNow();
    // The files lost that the user has not been told of; they count as told now.
    std::vector<std::filesystem::path> TakeUntold();
    // Called (on the noting thread) when a file the user has not been told of was
    // lost; null: nobody listens.
    void SetListener(std::function<void()> listener);

    // While one lives, the files lost count as told: the job holding it reads the
    // data and tells the user itself when they lost a file.
    class Quiet {
    public:
        Quiet();
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
    };

    // While one lives, CheckNow runs its look (on the thread that asks; it notes the
    // files it finds changed). It goes once a look running on another thread ended.
    class Check {
    public:
        explicit Check(std::function<void()> look);
        ~Check();
        Check(const Check&) = delete;
        Check& operator=(const Check&) = delete;

    private:
        friend class CDataLoss;
        std::function<void()> m_Look;
    };

private:
    CDataLoss() = default;

    struct Lost {
        std::filesystem::path file;
        bool told = false;
    };

    mutable std::mutex m_Lock;
    std::vector<Lost> m_Files;
    std::function<void()> m_Listener;
    int m_Quiet = 0;
    // Apart from m_Lock: a look notes what it finds.
    std::mutex m_ChecksLock;
    std::vector<Check*> m_Checks;
};

// What the user is told of lost files (the language text, naming them).
std::wstring DataLossText(const std::vector<std::filesystem::path>& files);
// What a report or an export the user starts is refused with when the open data
// lost a file, the checks looked at now: the text of the files not told yet (they
// count as told then), else of the first; nothing while they lost none.
std::optional<std::wstring> LostDataRefusal();
