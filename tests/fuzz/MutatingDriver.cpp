// The fuzzing target's own driver where libFuzzer is not at hand (GCC builds): it runs every seed
// file once, then, for the time given, inputs made from a random seed with a few random bytes
// changed, inserted or removed. An input that crashes the run is left in the working folder.
//   <target> <seconds> <seed file or folder>...
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<Bytes> readSeeds(const QStringList& roots)
{
    std::vector<Bytes> seeds;
    auto add = [&](const QString& path) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            seeds.emplace_back(bytes.begin(), bytes.end());
        }
    };
    for (const QString& root : roots) {
        if (QFileInfo(root).isDir()) {
            for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
                add(it.next());
        } else {
            add(root);
        }
    }
    return seeds;
}

Bytes mutate(Bytes input, std::mt19937& random)
{
    const int changes = std::uniform_int_distribution<int>(1, 8)(random);
    for (int n = 0; n < changes && !input.empty(); ++n) {
        const size_t at = std::uniform_int_distribution<size_t>(0, input.size() - 1)(random);
        switch (random() % 4) {
        case 0: input[at] = static_cast<uint8_t>(random()); break;
        case 1: input[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
        case 2: input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(random())); break;
        default: input.erase(input.begin() + static_cast<std::ptrdiff_t>(at)); break;
        }
    }
    return input;
}

// The input under test, kept on disk while it runs so that a crash leaves it behind.
void runKept(const Bytes& input)
{
    QFile crash(QStringLiteral("crash-input.bin"));
    if (crash.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        crash.write(reinterpret_cast<const char*>(input.data()), static_cast<qint64>(input.size()));
        crash.close();
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
    QFile::remove(crash.fileName());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LLVMFuzzerInitialize(&argc, &argv);
    const QStringList args = app.arguments().mid(1);
    const QByteArray name = QFileInfo(app.arguments().first()).fileName().toLocal8Bit();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s <seconds> <seed file or folder>...\n", name.constData());
        return 2;
    }
    const std::vector<Bytes> seeds = readSeeds(args.mid(1));
    if (seeds.empty()) {
        std::fprintf(stderr, "%s: no seed files\n", name.constData());
        return 2;
    }
    for (const Bytes& seed : seeds)
        runKept(seed);
    std::mt19937 random(std::random_device{}());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(args.first().toLongLong());
    long runs = 0;
    while (std::chrono::steady_clock::now() < end) {
        runKept(mutate(seeds[random() % seeds.size()], random));
        ++runs;
    }
    std::printf("%s: %zu seeds and %ld changed inputs, no crash\n", name.constData(), seeds.size(), runs);
    return 0;
}
