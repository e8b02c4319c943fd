// The chat-completion providers an AI profile can use: their default endpoints, shared by the
// default profiles of the preferences and by the preferences window.
#pragma once

namespace AIProviders {

// The chat-completions address of an Ollama server on the local machine.
inline constexpr char kOllamaEndpoint[] = "http://localhost:11434/v1/chat/completions";

}  // namespace AIProviders
