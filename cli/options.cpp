/*
 * Turns the arguments after the program name into an ExtractOptions and holds the usage text. One
 * pass over the list splits off a value attached to an option, matches the name and stores the
 * result, with small helpers converting the values. Anything that makes no sense throws
 * std::invalid_argument with a message for the user. Rules that involve several options are
 * checked after the pass, so they do not depend on argument order. A repeated option overwrites
 * its earlier value, while inputs add up.
 */
#include "cli/options.h"

#include "engine/numbers.h"

#include <optional>
#include <stdexcept>

namespace korvane {

namespace {

// The char8_t string makes the path constructor read the bytes as UTF-8; a plain std::string would
// be read in the system's narrow encoding, which on Windows may be another code page.
std::filesystem::path path_from_utf8(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

int parse_jobs(const std::string& text)
{
    const auto jobs = parse_page_number(text);
    // The range is checked before the cast, so the value fits an int. Zero is refused here, so the
    // default jobs = 0 comes only from leaving the option out.
    if (!jobs || *jobs < 1 || *jobs > 256)
        throw std::invalid_argument("--jobs には 1 から 256 の整数を指定してください: " + text);
    return static_cast<int>(*jobs);
}

OcrMode parse_ocr_mode(const std::string& text)
{
    if (text == "auto")
        return OcrMode::automatic;
    if (text == "always")
        return OcrMode::always;
    if (text == "never")
        return OcrMode::never;
    throw std::invalid_argument("--ocr には auto, always, never のどれかを指定してください: " + text);
}

} // namespace

void refuse_outputs_of_several(const ExtractOptions& options, std::size_t input_count)
{
    // The count is a parameter because a folder can stand for many PDFs, while the parser below
    // counts it as one input.
    if (options.merge || input_count <= 1)
        return;
    if (options.output)
        throw std::invalid_argument("-o は入力PDFが1つのとき、または --merge のときだけ使えます");
    if (options.check_csv)
        throw std::invalid_argument("--check は入力PDFが1つのとき、または --merge のときだけ使えます");
}

ExtractOptions parse_extract_options(const std::vector<std::string>& args)
{
    ExtractOptions options;
    bool only_inputs = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // "--name=value", and "-jN" / "-oFILE" as short options are usually written.
        std::optional<std::string> attached;
        if (!only_inputs && arg.starts_with("--") && arg.find('=') != std::string::npos) {
            // Cut at the first '=', so the value may hold more of them: "--output=a=b.xlsx" gives
            // "--output" and "a=b.xlsx".
            attached = arg.substr(arg.find('=') + 1);
            arg.resize(arg.find('='));
        } else if (!only_inputs && arg.size() > 2 && (arg.starts_with("-j") || arg.starts_with("-o"))) {
            attached = arg.substr(2);
            arg.resize(2);
        }
        const auto value = [&]() -> std::string {
            if (attached)
                return *attached;
            if (i + 1 >= args.size())
                throw std::invalid_argument(arg + " には値が必要です");
            // Advances the loop's own index, so the value is not read again as an argument. It is
            // taken even when it starts with '-'.
            return args[++i];
        };
        // An empty argument, a lone "-" and everything after "--" are inputs, a second "--"
        // included.
        if (only_inputs || arg.empty() || arg[0] != '-' || arg == "-") {
            options.inputs.push_back(path_from_utf8(arg));
        } else if (arg == "--") {
            only_inputs = true;
        } else if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--settings") {
            options.settings_file = path_from_utf8(value());
        } else if (arg == "--profile") {
            options.profile_name = value();
        } else if (arg == "-j" || arg == "--jobs") {
            options.jobs = parse_jobs(value());
        } else if (arg == "-o" || arg == "--output") {
            options.output = path_from_utf8(value());
        } else if (arg == "--merge") {
            options.merge = true;
        } else if (arg == "--check") {
            options.check_csv = path_from_utf8(value());
        } else if (arg == "--ocr") {
            options.ocr = parse_ocr_mode(value());
        } else {
            // args[i] is still as typed, with the value that may have been cut from arg.
            throw std::invalid_argument("不明なオプションです: " + args[i]);
        }
    }
    // Returns before the checks below, so --help needs no input; an unknown option anywhere on the
    // line has already thrown.
    if (options.help || options.version)
        return options;
    if (options.inputs.empty())
        throw std::invalid_argument("入力PDFを指定してください");
    refuse_outputs_of_several(options, options.inputs.size());
    return options;
}

const char* extract_usage()
{
    // The raw literal ends at the first closing parenthesis directly followed by a double quote,
    // so the text must not contain that pair.
    return R"(使い方: korvane-extract [--settings FILE] [--profile NAME] [-j N] [--merge] [-o OUTPUT.xlsx]
                       [--check FILE.csv] [--ocr auto|always|never] INPUT.pdf|FOLDER...

PDF図面からデバイスアドレスとコメントを読み取り、アドレス順のExcelブックに書き出します。

  --settings FILE   設定ファイル (既定: 実行ファイルと同じフォルダの korvane_settings.json、
                    なければ組み込みの既定値)
  --profile NAME    使うプロファイル (既定: 設定ファイルの last_used)
  -j, --jobs N      ページを読むスレッド数 (既定: CPUコア数、多くてもコア数の4倍)。結果はスレッド数に
                    よらず同じです
  --merge           すべての入力を1つの図面として読み、1つのブックに書き出す (既定: 入力ごとに1つ)
  -o, --output FILE 出力先 (入力が1つ、または --merge のときのみ。既定: 入力と同じフォルダの
                    {名前}_LIST.xlsx、--merge では最初の入力と同じフォルダの {名前}_他{k-1}件_LIST.xlsx)
  --check FILE.csv  確認シートと同じ行を UTF-8 (BOM付き) の CSV にも書き出す (入力が1つ、または
                    --merge のときのみ)
  --ocr MODE        文字が図形で描かれたページをOCRで読むか: auto (既定: 読取範囲に文字がなく
                    線だけがあるページ)、always (全ページ)、never (読まない)
  -h, --help        この説明を表示
  --version         バージョンを表示

フォルダを入力にすると、その中のPDFを名前の自然順 (2 は 10 より前) で読みます。
各入力はページ順に読み取られ、対象ページごとに「ページ {p}: 解析中 ({c}件)」を
標準エラーに出力します (--merge で複数のファイルのときは「{ファイル名} p.{p}: 解析中 ({c}件)」)。端末では進捗も表示します。ページ間で異なるコメント、
読み飛ばしたページ、列の外のアドレス、読めない文字があれば、ブックの「確認」シートに
書き、「確認事項 {k}件: ブックの「確認」シートを見てください。」を標準エラーに出力します。
OCRで読んだページごとに「ページ {p}: 文字が図形のため、OCRで読み取りました ({c}件)」を
標準エラーに出力し、読んだアドレスを信頼度とともに「確認」シートに書きます。確かに読めない
アドレスは書き出さずに「確認」シートに書き、「ページ {p}: OCRで読み取れないアドレスが{n}件
あります (「確認」シートを参照)」を標準エラーに出力します。

終了コード:
  0  ブックを保存した (「{n}件保存しました。」)
  1  アドレスが見つからず、何も書き出さなかった (「データが見つかりませんでした。」)
  2  エラー (「エラー: {内容}」)。入力が複数のときは全入力を処理し、最も悪い値を返します。
)";
}

} // namespace korvane
