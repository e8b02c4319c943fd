// The chat-completion providers an AI profile can use, by provider kind: default endpoint and
// model, the text that tells an endpoint of the provider, and the provider's public model list;
// and the three profiles the preferences start with. One table for the preferences and the
// preferences window.
#pragma once

#include <QtGlobal>

#include <cstddef>

namespace AIProviders {

// The chat-completions address of an Ollama server on the local machine.
inline constexpr char kOllamaEndpoint[] = "http://localhost:11434/v1/chat/completions";

struct Provider {
  qint64 kind;                // 0 Gemini, 1 OpenAI-compatible, 2 Ollama, 3 Claude
  const char* endpoint;       // default endpoint
  const char* model;          // default model
  const char* recognition;    // an endpoint containing this names the provider
  const char* modelListPage;  // the provider's public model list
};

// ORDER: provider kind = row of the preferences window's provider popup.
inline constexpr Provider kProviders[] = {
    {0, "https://generativelanguage.googleapis.com/v1beta", "gemini-3.8-flash", "generativelanguage.googleapis.com",
     "https://ai.google.dev/api/models"},
    {1, "https://api.openai.com/v1/chat/completions", "gpt-4o-mini", "api.openai.com",
     "https://platform.openai.com/docs/models"},
    {2, kOllamaEndpoint, "llama3.2", "localhost:11434", "https://ollama.com/library"},
    {3, "https://api.anthropic.com/v1/messages", "claude-sonnet-4-5", "api.anthropic.com",
     "https://docs.anthropic.com/en/docs/about-claude/models/overview"},
};
inline constexpr std::size_t kProviderCount = std::size(kProviders);
static_assert(kProviderCount == 4, "four provider kinds");

// The provider of kind, or nullptr outside 0-3.
constexpr const Provider* provider(qint64 kind) {
  return kind >= 0 && kind < qint64(kProviderCount) ? &kProviders[kind] : nullptr;
}

// The profiles the preferences hold when none is stored: a name and a provider, whose defaults
// fill the endpoint and model.
struct DefaultProfile {
  const char* name;
  qint64 kind;
};
inline constexpr DefaultProfile kDefaultAIProfiles[] = {
    {"Gemini (3.8 Flash)", 0},
    {"Ollama (Local)", 2},
    {"OpenAI (GPT-4o mini)", 1},
};

}  // namespace AIProviders
