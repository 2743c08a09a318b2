#pragma once
// The busy indicator's words while the load takes a file of statistic data (a block
// or an item file): "正在加载记录数据文件:" and the file's name, with "...".

#include <filesystem>
#include <string>

std::wstring LoadingFileText(const std::filesystem::path& file);
