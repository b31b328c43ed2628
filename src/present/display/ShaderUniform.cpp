// Shader uniform setters by name.
#include "present/display/ShaderUniform.h"

#include "platform/gl/GLEntryPoints.h"

#include <cstdarg>
#include <cstdio>

// Sets one uniform per call, looking its location up by name each time. The plain setters take a
// finished name, while the Arg variants build it printf-style in this shared buffer and then hand
// it to the matching plain setter. Each formatted name replaces the last one, which works because
// the lookup happens before the call returns.
char xShaderNameBuf[cxShaderNameBufLen];

void ShaderUniform1i(uint32_t pProgram, int pValue, const char* pName)
{
    // A null name is dropped here, before it can reach the GL lookup.
    if (!pName) return;
    bglUniform1i(bglGetUniformLocation(pProgram, pName), pValue);
}

void ShaderUniform1f(uint32_t pProgram, float pValue, const char* pName)
{
    if (!pName) return;
    bglUniform1f(bglGetUniformLocation(pProgram, pName), pValue);
}

void ShaderUniform4f(uint32_t pProgram, float pA, float pB, float pC, float pD, const char* pName)
{
    if (!pName) return;
    bglUniform4f(bglGetUniformLocation(pProgram, pName), pA, pB, pC, pD);
}

namespace {
// Formats into the shared buffer; false when there is no format.
bool FormatName(const char* pFormat, va_list pArgs)
{
    if (!pFormat) return false;
    // The size bound keeps the terminating zero inside the buffer, so at most 8191 characters
    // survive. Arguments must not point into the buffer itself, because vsnprintf does not allow
    // overlap.
    vsnprintf(xShaderNameBuf, sizeof(xShaderNameBuf), pFormat, pArgs);
    return true;
}
} // namespace

void ShaderUniform1iArg(uint32_t pProgram, int pValue, const char* pFormat, ...)
{
    va_list tArgs;
    va_start(tArgs, pFormat);
    const bool tFormatted = FormatName(pFormat, tArgs);
    va_end(tArgs);
    // A null format leaves the previous name in the buffer, so the flag stops that stale name from
    // being set.
    if (tFormatted) ShaderUniform1i(pProgram, pValue, xShaderNameBuf);
}

void ShaderUniform1fArg(uint32_t pProgram, float pValue, const char* pFormat, ...)
{
    va_list tArgs;
    va_start(tArgs, pFormat);
    const bool tFormatted = FormatName(pFormat, tArgs);
    va_end(tArgs);
    if (tFormatted) ShaderUniform1f(pProgram, pValue, xShaderNameBuf);
}

void ShaderUniform4fArg(uint32_t pProgram, float pA, float pB, float pC, float pD, const char* pFormat, ...)
{
    va_list tArgs;
    va_start(tArgs, pFormat);
    const bool tFormatted = FormatName(pFormat, tArgs);
    va_end(tArgs);
    if (tFormatted) ShaderUniform4f(pProgram, pA, pB, pC, pD, xShaderNameBuf);
}
