#pragma once
#include <array>

// The messages this game words itself, kept in one place so that a test holds each of them to
// the message window: one line of 20 half-width columns, a double-byte character taking two.
// A longer text would be cut where the window ends. Included by game text sources only (built
// as code page 932), so the bytes are the ones the window draws.
class MsgText {
public:
    // Saving and loading.
    static constexpr const char* kSaveFailed = "保存できませんでした";
    static constexpr const char* kSaveBroken = "データが壊れています";
    static constexpr const char* kPassengersReset = "旅人と経路を初期化";

    // Buying and placing trains.
    static constexpr const char* kCarsFull = "車両数の上限です";
    static constexpr const char* kTrainsFull = "編成数の上限です";
    static constexpr const char* kNoSuchTrain = "購入できない編成です";
    static constexpr const char* kCannotPlace = "配置できません";

    // Underlay bitmaps that cannot be shown.
    static constexpr const char* kBmpShort = "BMPが短すぎます";
    static constexpr const char* kBmpNotBmp = "BMPではありません";
    static constexpr const char* kBmpHeader = "未対応のBMP形式です";
    static constexpr const char* kBmpDepth = "未対応のBMP色数です";
    static constexpr const char* kBmpCompressed = "圧縮BMPは未対応です";
    static constexpr const char* kBmpSize = "BMPの寸法が不正です";
    static constexpr const char* kBmpTooLarge = "BMPが大きすぎます";
    static constexpr const char* kBmpPalette = "BMPのパレットが不正";
    static constexpr const char* kBmpTruncated = "BMPが欠けています";
    static constexpr const char* kBmpTopDown = "上下逆のBMPは未対応";

    static constexpr std::array kAll = {
        kSaveFailed,  kSaveBroken,  kPassengersReset, kCarsFull,     kTrainsFull, kNoSuchTrain,
        kCannotPlace, kBmpShort,    kBmpNotBmp,       kBmpHeader,    kBmpDepth,   kBmpCompressed,
        kBmpSize,     kBmpTooLarge, kBmpPalette,      kBmpTruncated, kBmpTopDown};
};
