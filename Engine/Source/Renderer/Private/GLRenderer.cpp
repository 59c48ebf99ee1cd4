/*
 * Manages what the renderer keeps on the GPU: shader programs assembled from text, handles for
 * primitives, lights and textures, and the buffer textures that hold instance and face data. Init
 * runs first with a GL context current; it compiles the fixed programs and registers material 0,
 * while a material's own programs wait for the first BuildMaterial call. For instanced primitives,
 * UploadInstances masks the visible faces, picks either merged rectangles or a plain face list,
 * and uploads the result. The three object kinds share one slot scheme, in which a freed index is
 * reused under a new generation, so old ids stop resolving. Pointers from the Find methods last
 * until a Create call of the same kind grows its vector.
 */
#include "GLRenderer.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Renderer/FaceMask.h"

namespace
{
// The top file has depth 0, so eight nested levels load and the ninth fails. This also ends a file
// that includes itself, since nothing else tracks what has been visited.
constexpr int MaxIncludeDepth = 8;

// Returns an id with the generation in the high 32 bits and index + 1 in the low 32. The first
// slot ever made gets 0x100000001. Since the generation is raised before use and the index is
// offset by one, 0 can serve as "no object". Growing the vector moves its elements, so pointers to
// slots must not be held across this call.
template <typename T>
uint64_t AllocateSlot(std::vector<T>& Slots, std::vector<uint32_t>& Free)
{
    uint32_t Index;
    if (!Free.empty())
    {
        Index = Free.back();
        Free.pop_back();
    }
    else
    {
        Index = static_cast<uint32_t>(Slots.size());
        Slots.emplace_back();
    }
    // The generation is read before the slot is reset and written back after, because resetting
    // would return it to 0 and let old ids match again.
    const uint32_t Generation = Slots[Index].Generation + 1;
    Slots[Index] = T();
    Slots[Index].bAlive = true;
    Slots[Index].Generation = Generation;
    return (static_cast<uint64_t>(Generation) << 32) | (Index + 1);
}

// Gives null for an id that is 0, out of range, destroyed or from an earlier use of the slot.
template <typename T>
T* FindSlot(std::vector<T>& Slots, uint64_t Id)
{
    // For id 0 the subtraction wraps to 0xFFFFFFFF, which the range test below then rejects.
    const uint32_t Index = static_cast<uint32_t>(Id & 0xFFFFFFFFu) - 1;
    if (Index >= Slots.size() || !Slots[Index].bAlive || Slots[Index].Generation != static_cast<uint32_t>(Id >> 32))
    {
        return nullptr;
    }
    return &Slots[Index];
}

// Zeroing both names makes a second call harmless and lets UploadBufferTexture create a fresh pair
// later.
void ReleaseBufferTexture(GLuint& Buffer, GLuint& Texture)
{
    if (Texture)
    {
        glDeleteTextures(1, &Texture);
    }
    if (Buffer)
    {
        glDeleteBuffers(1, &Buffer);
    }
    Buffer = Texture = 0;
}
}

// The buffer and its texture are created as a pair and then reused, so callers pass the same two
// fields each time. Format must match how the shader samples the data and how the CPU side packed
// it.
void UploadBufferTexture(GLuint& Buffer, GLuint& Texture, GLenum Format, const void* Data, size_t Bytes)
{
    if (!Buffer)
    {
        glGenBuffers(1, &Buffer);
        glGenTextures(1, &Texture);
    }
    glBindBuffer(GL_TEXTURE_BUFFER, Buffer);
    // A buffer texture may not be empty: keep at least one texel.
    const size_t Size = std::max<size_t>(Bytes, 16);
    // Passing null gives the buffer new storage, so draws still reading the old contents need not
    // finish before the write.
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(Size), nullptr, GL_STREAM_DRAW);
    if (Bytes)
    {
        glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(Bytes), Data);
    }
    // The texture is attached again on each upload, which also covers a Format that changes, as
    // FaceTexture does between GL_R32UI and GL_RG32UI.
    glBindTexture(GL_TEXTURE_BUFFER, Texture);
    glTexBuffer(GL_TEXTURE_BUFFER, Format, Buffer);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

// A name the linker dropped yields -1, which is cached too, so it is asked for once; GL ignores
// uniform writes to -1. The cache holds for one linked program, which is why Build clears it.
GLint FGLProgram::Loc(const char* Name)
{
    auto It = Locations.find(Name);
    if (It != Locations.end())
    {
        return It->second;
    }
    const GLint L = glGetUniformLocation(Id, Name);
    Locations.emplace(Name, L);
    return L;
}

// Expands includes by recursion into one string. Names are resolved against Directory, not against
// the including file, and a file included twice is pasted twice. Out is written only on success,
// and each line in it ends with a newline, which InsertPrelude relies on.
bool FGLShaderLibrary::LoadSource(const std::string& Name, std::string& Out, int Depth, std::string& OutError)
{
    if (Depth > MaxIncludeDepth)
    {
        OutError = "includes nested too deeply at " + Name;
        return false;
    }
    std::ifstream File(Directory + "/" + Name, std::ios::binary);
    if (!File)
    {
        OutError = "cannot open shader " + Directory + "/" + Name;
        return false;
    }
    std::string Line;
    std::ostringstream Text;
    while (std::getline(File, Line))
    {
        const size_t Start = Line.find_first_not_of(" \t");
        // The match needs exactly one space after the word, with nothing but blanks before it, so
        // an include behind // is copied as ordinary text.
        if (Start != std::string::npos && Line.compare(Start, 9, "#include ") == 0)
        {
            // Searching from both ends catches a lone quote, where Q0 equals Q1, as well as a
            // missing pair.
            const size_t Q0 = Line.find('"', Start), Q1 = Line.rfind('"');
            if (Q0 == std::string::npos || Q1 <= Q0)
            {
                OutError = Name + ": malformed #include";
                return false;
            }
            std::string Included;
            if (!LoadSource(Line.substr(Q0 + 1, Q1 - Q0 - 1), Included, Depth + 1, OutError))
            {
                return false;
            }
            Text << Included << "\n";
        }
        else
        {
            Text << Line << "\n";
        }
    }
    Out = Text.str();
    return true;
}

namespace
{
// GLSL wants #version ahead of other code, so the defines go on the lines just after it. The #line
// directive then resets the count, so that with #version on the first line, log messages use the
// numbering of the expanded source rather than being shifted by the prelude.
std::string InsertPrelude(const std::string& Source, const std::string& Prelude)
{
    const size_t Version = Source.find("#version");
    if (Version == std::string::npos)
    {
        return "#version 330 core\n" + Prelude + Source;
    }
    const size_t EndOfLine = Source.find('\n', Version);
    return Source.substr(0, EndOfLine + 1) + Prelude + "#line 2\n" + Source.substr(EndOfLine + 1);
}

// On failure Out is 0 and the shader object is already gone, so the caller has nothing to delete
// for this stage.
bool CompileStage(GLenum Stage, const std::string& Source, const std::string& Name, GLuint& Out, std::string& OutError)
{
    Out = glCreateShader(Stage);
    const char* Text = Source.c_str();
    glShaderSource(Out, 1, &Text, nullptr);
    glCompileShader(Out);
    GLint Ok = 0;
    glGetShaderiv(Out, GL_COMPILE_STATUS, &Ok);
    if (!Ok)
    {
        char Log[4096] = {};
        glGetShaderInfoLog(Out, sizeof(Log) - 1, nullptr, Log);
        OutError = Name + ": " + Log;
        glDeleteShader(Out);
        Out = 0;
        return false;
    }
    return true;
}
}

// Loads both stages, compiles them and links. Out changes only after a successful link, so a
// failure leaves it as it was. A program already held in Out is not deleted here; the caller does
// that first, as AddMaterial does.
bool FGLShaderLibrary::Build(FGLProgram& Out, const std::string& Vertex, const std::string& Fragment,
                             const std::string& Prelude, std::string& OutError, const std::string& FragmentPostlude)
{
    std::string VS, FS;
    if (!LoadSource(Vertex, VS, 0, OutError) || !LoadSource(Fragment, FS, 0, OutError))
    {
        return false;
    }
    // The postlude joins after includes are expanded, so it can call functions defined anywhere in
    // the fragment source.
    FS += FragmentPostlude;
    GLuint V = 0, F = 0;
    if (!CompileStage(GL_VERTEX_SHADER, InsertPrelude(VS, Prelude), Vertex, V, OutError))
    {
        return false;
    }
    if (!CompileStage(GL_FRAGMENT_SHADER, InsertPrelude(FS, Prelude), Fragment, F, OutError))
    {
        glDeleteShader(V);
        return false;
    }
    const GLuint P = glCreateProgram();
    glAttachShader(P, V);
    glAttachShader(P, F);
    glLinkProgram(P);
    // Deleting an attached shader just marks it; GL frees it when the program goes. Doing it
    // before the link check covers both outcomes.
    glDeleteShader(V);
    glDeleteShader(F);
    GLint Ok = 0;
    glGetProgramiv(P, GL_LINK_STATUS, &Ok);
    if (!Ok)
    {
        char Log[4096] = {};
        glGetProgramInfoLog(P, sizeof(Log) - 1, nullptr, Log);
        OutError = Vertex + " + " + Fragment + ": " + Log;
        glDeleteProgram(P);
        return false;
    }
    Out.Id = P;
    Out.Locations.clear();
    return true;
}

// Moves the transform into a space centred on Origin, keeping the linear part as it is.
FAffine3x4 FPrimitiveTransform::RelativeTo(const double Origin[3]) const
{
    FAffine3x4 M;
    for (int Row = 0; Row < 3; ++Row)
    {
        for (int Col = 0; Col < 3; ++Col)
        {
            M.R[Row][Col] = Linear[Row][Col];
        }
        // Subtracting in double before narrowing keeps small offsets far from the world origin:
        // 10000000.25 - 10000000 gives 0.25, whereas a float at that size can step only by 1.
        M.R[Row][3] = static_cast<float>(Translation[Row] - Origin[Row]);
    }
    return M;
}

void FGLTarget::Release()
{
    if (Framebuffer)
    {
        glDeleteFramebuffers(1, &Framebuffer);
    }
    if (Color)
    {
        glDeleteTextures(1, &Color);
    }
    if (Depth)
    {
        glDeleteTextures(1, &Depth);
    }
    *this = FGLTarget();
}

// Needs the GL context to be current once Init has been called. Without Init no GL call is made at
// all.
FGLRenderer::~FGLRenderer()
{
    // The context lives on for the next device, so everything made here is released.
    if (!bInitialised)
    {
        return;
    }
    for (FGLPrimitive& P : Primitives)
    {
        ReleaseBufferTexture(P.InstanceBuffer, P.InstanceTexture);
        ReleaseBufferTexture(P.FaceBuffer, P.FaceTexture);
        ReleaseBufferTexture(P.CellBuffer, P.CellTexture);
    }
    for (FGLTexture& T : Textures)
    {
        if (T.Id)
        {
            glDeleteTextures(1, &T.Id);
        }
    }
    for (FGLMaterial& M : Materials)
    {
        for (FGLProgram* P : {&M.StaticProgram, &M.InstancedProgram, &M.MergedProgram})
        {
            // A program that was never built has id 0, which glDeleteProgram ignores, so materials
            // that are unbuilt or half built need no test.
            glDeleteProgram(P->Id);
        }
    }
    for (FGLProgram* P : {&ShadowStatic, &ShadowInstanced, &ShadowMerged, &BloomPrefilter, &BloomDown, &BloomUp, &Composite,
                          &Blit, &Canvas})
    {
        glDeleteProgram(P->Id);
    }
    SceneTarget.Release();
    CompositeTarget.Release();
    ShadowAtlas.Release();
    for (FGLTarget& T : BloomTargets)
    {
        T.Release();
    }
    ReleaseBufferTexture(ClusterBuffer, ClusterTexture);
    ReleaseBufferTexture(IndexBuffer, IndexTexture);
    for (GLuint* B : {&LightBuffer, &QuadIndexBuffer, &CanvasVbo})
    {
        if (*B)
        {
            glDeleteBuffers(1, B);
        }
    }
    for (GLuint* A : {&EmptyVao, &CanvasVao})
    {
        if (*A)
        {
            glDeleteVertexArrays(1, A);
        }
    }
    if (WhiteTexture)
    {
        glDeleteTextures(1, &WhiteTexture);
    }
}

bool FGLRenderer::Init(const std::string& ShaderDir, std::string& OutError)
{
    // Set before anything can fail, so the destructor also releases what a failed Init had
    // created.
    bInitialised = true;
    Shaders.SetDirectory(ShaderDir);
    RendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Clip control is core from GL 4.5 and an extension before that. Where present, clip-space
    // depth runs from 0 to 1 instead of -1 to 1, so projection code has to follow bZeroToOneDepth.
    bZeroToOneDepth = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    if (bZeroToOneDepth)
    {
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    }

    glGenVertexArrays(1, &EmptyVao);
    glGenBuffers(1, &QuadIndexBuffer);

    // The chain stops at the first failure, leaving that program's message in OutError. The three
    // shadow programs share the same sources and differ only in the define.
    const bool bOk = Shaders.Build(ShadowStatic, "Scene.vert", "Shadow.frag", "", OutError) &&
                     Shaders.Build(ShadowInstanced, "Scene.vert", "Shadow.frag", "#define INSTANCED 1\n", OutError) &&
                     Shaders.Build(ShadowMerged, "Scene.vert", "Shadow.frag", "#define MERGED 1\n", OutError) &&
                     Shaders.Build(BloomPrefilter, "Fullscreen.vert", "BloomPrefilter.frag", "", OutError) &&
                     Shaders.Build(BloomDown, "Fullscreen.vert", "BloomDown.frag", "", OutError) &&
                     Shaders.Build(BloomUp, "Fullscreen.vert", "BloomUp.frag", "", OutError) &&
                     Shaders.Build(Composite, "Fullscreen.vert", "Composite.frag", "", OutError) &&
                     Shaders.Build(Blit, "Fullscreen.vert", "Blit.frag", "", OutError) &&
                     Shaders.Build(Canvas, "Canvas.vert", "Canvas.frag", "", OutError);
    if (!bOk)
    {
        return false;
    }

    // Canvas vertices: position, uv, colour, mode.
    glGenVertexArrays(1, &CanvasVao);
    glGenBuffers(1, &CanvasVbo);
    glBindVertexArray(CanvasVao);
    // Each glVertexAttribPointer call records the buffer bound at that moment, so CanvasVbo must
    // be bound before them.
    glBindBuffer(GL_ARRAY_BUFFER, CanvasVbo);
    // Nine floats make 36 bytes per vertex, with the attributes at byte offsets 0, 8, 16 and 32.
    // CanvasVertices has to be filled in this order.
    const GLsizei Stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);

    const uint8_t White[4] = {255, 255, 255, 255};
    glGenTextures(1, &WhiteTexture);
    glBindTexture(GL_TEXTURE_2D, WhiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, White);
    // The default minifying filter expects mipmaps, and with one level uploaded the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Material 0 is always the basic shape material.
    AddMaterial("BasicShapeMaterial", MakeBasicShapeMaterial());
    return true;
}

// Adding a known name replaces that entry in place, so indices already handed out stay valid. The
// search starts at 1, which keeps material 0 from being replaced; its name given again makes a
// separate entry. A new entry can move the vector, ending references and pointers into it.
int32_t FGLRenderer::AddMaterial(const std::string& Name, const FMaterialFileData& Data)
{
    for (size_t I = 1; I < Materials.size(); ++I)
    {
        FGLMaterial& M = Materials[I];
        if (M.Name == Name)
        {
            // The program is rebuilt from the new data on first use.
            for (FGLProgram* P : {&M.StaticProgram, &M.InstancedProgram, &M.MergedProgram})
            {
                if (P->Id)
                {
                    glDeleteProgram(P->Id);
                }
                *P = FGLProgram();
            }
            M.Data = Data;
            // Clearing bFailed gives a material whose shader did not compile another try with the
            // new data.
            M.bBuilt = M.bFailed = false;
            return static_cast<int32_t>(I);
        }
    }
    FGLMaterial& M = Materials.emplace_back();
    M.Name = Name;
    M.Data = Data;
    return static_cast<int32_t>(Materials.size() - 1);
}

// The pointer leads into Materials and may dangle after the next AddMaterial.
const FMaterialFileData* FGLRenderer::GetMaterialData(int32_t Material) const
{
    if (Material < 0 || Material >= static_cast<int32_t>(Materials.size()))
    {
        return nullptr;
    }
    return &Materials[static_cast<size_t>(Material)].Data;
}

namespace
{
// Names each material parameter as its slot of uParams, so shaders read them by name.
std::string ParameterDefines(const FMaterialFileData& Data)
{
    static const char* const Lanes[4] = {".x", ".y", ".z", ".w"};
    std::ostringstream Out;
    for (const FMaterialParameterDesc& P : Data.Parameters)
    {
        // Offset counts floats and four of them fill one vec4 slot: a scalar at offset 6 becomes
        // uParams[1].z, and a vector at offset 8 becomes uParams[2]. A vector's offset should be a
        // multiple of 4, since the remainder is dropped.
        Out << "#define " << P.Name << " uParams[" << (P.Offset / 4) << "]";
        if (!P.bVector)
        {
            Out << Lanes[P.Offset % 4];
        }
        Out << "\n";
    }
    return Out.str();
}
}

// Compiles the static, instanced and merged variants once and remembers the outcome. A failure is
// also kept, so a broken material is reported once and not recompiled on each call. Programs built
// before the failing one stay in M until AddMaterial or the destructor deletes them.
bool FGLRenderer::BuildMaterial(FGLMaterial& M)
{
    if (M.bBuilt || M.bFailed)
    {
        return M.bBuilt;
    }
    const std::string Defines = ParameterDefines(M.Data);
    const std::string Fragment = M.Data.ShaderName + ".frag";
    std::string Error;
    // The merged variant gets its entry point from here: ResolveCell runs first, then
    // MaterialMain. The #undef drops any macro named main, so the fragment source must supply both
    // functions under these names.
    static const std::string MergedMain = "\n#undef main\nvoid main()\n{\n    ResolveCell();\n    MaterialMain();\n}\n";
    if (!Shaders.Build(M.StaticProgram, "Scene.vert", Fragment, Defines, Error) ||
        !Shaders.Build(M.InstancedProgram, "Scene.vert", Fragment, "#define INSTANCED 1\n" + Defines, Error) ||
        !Shaders.Build(M.MergedProgram, "Scene.vert", Fragment, "#define MERGED 1\n" + Defines, Error, MergedMain))
    {
        std::fprintf(stderr, "Renderer: material %s: %s\n", M.Name.c_str(), Error.c_str());
        M.bFailed = true;
        return false;
    }
    M.bBuilt = true;
    return true;
}

uint64_t FGLRenderer::CreatePrimitive(bool bInstanced)
{
    const uint64_t Id = AllocateSlot(Primitives, FreePrimitives);
    FGLPrimitive* P = FindSlot(Primitives, Id);
    P->bInstanced = bInstanced;
    // These defaults fit material 0, which the new primitive uses until it is given another.
    MakeBasicShapeMaterial().FillDefaults(P->Params);
    return Id;
}

// An unknown or already destroyed id is ignored, so an index cannot enter the free list twice.
void FGLRenderer::DestroyPrimitive(uint64_t Id)
{
    FGLPrimitive* P = FindSlot(Primitives, Id);
    if (!P)
    {
        return;
    }
    ReleaseBufferTexture(P->InstanceBuffer, P->InstanceTexture);
    ReleaseBufferTexture(P->FaceBuffer, P->FaceTexture);
    ReleaseBufferTexture(P->CellBuffer, P->CellTexture);
    // Resetting the whole slot frees its CPU vectors and clears bAlive; the generation has to
    // survive so that the next use gets a higher one.
    const uint32_t Generation = P->Generation;
    *P = FGLPrimitive();
    P->Generation = Generation;
    FreePrimitives.push_back(static_cast<uint32_t>(Id & 0xFFFFFFFFu) - 1);
}

FGLPrimitive* FGLRenderer::FindPrimitive(uint64_t Id)
{
    return FindSlot(Primitives, Id);
}

uint64_t FGLRenderer::CreateLight()
{
    return AllocateSlot(Lights, FreeLights);
}

void FGLRenderer::DestroyLight(uint64_t Id)
{
    FGLLight* L = FindSlot(Lights, Id);
    if (!L)
    {
        return;
    }
    // The other fields stay until AllocateSlot resets the slot; FindSlot already refuses it.
    L->bAlive = false;
    FreeLights.push_back(static_cast<uint32_t>(Id & 0xFFFFFFFFu) - 1);
}

FGLLight* FGLRenderer::FindLight(uint64_t Id)
{
    return FindSlot(Lights, Id);
}

// Returns 0 for a size that is not positive. Null Pixels allocates storage with undefined
// contents, to be filled through UpdateTexture.
uint64_t FGLRenderer::CreateTexture(int32_t Width, int32_t Height, ERenderTextureFormat Format, const void* Pixels)
{
    if (Width <= 0 || Height <= 0)
    {
        return 0;
    }
    const uint64_t Id = AllocateSlot(Textures, FreeTextures);
    FGLTexture* T = FindSlot(Textures, Id);
    T->Width = Width;
    T->Height = Height;
    T->Format = Format;
    glGenTextures(1, &T->Id);
    glBindTexture(GL_TEXTURE_2D, T->Id);
    // Rows are tightly packed. With GL's default alignment of 4, an A8 image 5 pixels wide would
    // be read as 8 bytes per row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (Format == ERenderTextureFormat::A8)
    {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Width, Height, 0, GL_RED, GL_UNSIGNED_BYTE, Pixels);
    }
    else
    {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width, Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, Pixels);
    }
    // A filter without mipmaps is required, because only level 0 is uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return Id;
}

// A rectangle that reaches outside the texture is refused whole, not clipped. Pixels must use the
// layout the texture was created with.
void FGLRenderer::UpdateTexture(uint64_t Id, int32_t X, int32_t Y, int32_t Width, int32_t Height, const void* Pixels)
{
    FGLTexture* T = FindSlot(Textures, Id);
    if (!T || !Pixels || X < 0 || Y < 0 || Width <= 0 || Height <= 0 || X + Width > T->Width || Y + Height > T->Height)
    {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, T->Id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool bAlpha = T->Format == ERenderTextureFormat::A8;
    glTexSubImage2D(GL_TEXTURE_2D, 0, X, Y, Width, Height, bAlpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, Pixels);
}

void FGLRenderer::DestroyTexture(uint64_t Id)
{
    FGLTexture* T = FindSlot(Textures, Id);
    if (!T)
    {
        return;
    }
    glDeleteTextures(1, &T->Id);
    // The destructor walks dead slots too, so a zero here keeps it from deleting a name GL may
    // have reused.
    T->Id = 0;
    T->bAlive = false;
    FreeTextures.push_back(static_cast<uint32_t>(Id & 0xFFFFFFFFu) - 1);
}

// Grows the shared index buffer to cover at least Faces quads and never shrinks it. Sizes double
// from 4096, so asking for 5000 gives 8192 and repeated small increases seldom cause an upload.
void FGLRenderer::EnsureQuadIndices(int32_t Faces)
{
    if (Faces <= QuadIndexFaces)
    {
        return;
    }
    int32_t Count = std::max(QuadIndexFaces * 2, 4096);
    while (Count < Faces)
    {
        Count *= 2;
    }
    std::vector<uint32_t> Indices(static_cast<size_t>(Count) * 6);
    for (int32_t F = 0; F < Count; ++F)
    {
        // Each quad owns four vertex numbers and six indices. Face 1 gets 4, 5, 6 and 6, 5, 7: two
        // triangles that share an edge and wind the same way.
        const uint32_t B = static_cast<uint32_t>(F) * 4;
        uint32_t* I = &Indices[static_cast<size_t>(F) * 6];
        I[0] = B;
        I[1] = B + 1;
        I[2] = B + 2;
        I[3] = B + 2;
        I[4] = B + 1;
        I[5] = B + 3;
    }
    // The element buffer binding belongs to the bound vertex array, so EmptyVao comes first and
    // keeps QuadIndexBuffer attached. It remains bound on return.
    glBindVertexArray(EmptyVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, QuadIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(Indices.size() * sizeof(uint32_t)), Indices.data(),
                 GL_STATIC_DRAW);
    QuadIndexFaces = Count;
}

namespace
{
// Rectangle records pack cells in 10 bits per axis and sizes in 14 bits.
constexpr int32_t MaxMergedDim = 1023;
// The cell table is dense, with four bytes for each cell of the bounding box whether filled or
// not, so this cap limits it to 16 MiB.
constexpr int64_t MaxMergedCells = int64_t(1) << 22;

// Two instances far apart can fail here although the grid is almost empty, because the extent
// counts and not the number of instances.
bool CanMerge(const FInstanceGrid& Grid)
{
    int64_t Volume = 1;
    for (int A = 0; A < 3; ++A)
    {
        const int32_t Dim = Grid.CellMax[A] - Grid.CellMin[A] + 1;
        // Checking each axis before multiplying also keeps Volume small, at most 1023 cubed.
        if (Dim > MaxMergedDim)
        {
            return false;
        }
        Volume *= Dim;
    }
    return Volume <= MaxMergedCells;
}
}

// One record per visible face (instance << 3 | face), grouped by direction.
void FGLRenderer::BuildFaceList(FGLPrimitive& P, const std::vector<uint8_t>& Masks)
{
    const int32_t Count = static_cast<int32_t>(P.Instances.size());
    std::vector<uint32_t> Faces;
    Faces.reserve(static_cast<size_t>(Count) * 2);
    for (int F = 0; F < 6; ++F)
    {
        P.FaceGroupStart[F] = static_cast<int32_t>(Faces.size());
        // A direction with no faces keeps this inverted range, with the minimum above the maximum.
        P.PlaneMin[F] = INFINITY;
        P.PlaneMax[F] = -INFINITY;
        // Faces come in axis pairs, the even one on the positive side: face 3 is axis 1, negative
        // side.
        const int Axis = F / 2;
        const float Side = (F % 2 == 0) ? 0.5f : -0.5f;
        for (int32_t I = 0; I < Count; ++I)
        {
            if (Masks[static_cast<size_t>(I)] & (1u << F))
            {
                // Instance 5 with face 2 becomes 5 * 8 + 2 = 42.
                Faces.push_back((static_cast<uint32_t>(I) << 3) | static_cast<uint32_t>(F));
                const FAffine3x4& M = P.Instances[static_cast<size_t>(I)];
                // Reads only the diagonal term, so the plane is exact for instances that are not
                // rotated or sheared.
                const float Plane = M.R[Axis][3] + Side * EngineCubeSize * M.R[Axis][Axis];
                P.PlaneMin[F] = std::min(P.PlaneMin[F], Plane);
                P.PlaneMax[F] = std::max(P.PlaneMax[F], Plane);
            }
        }
    }
    // The seventh entry closes the last group, so direction F covers FaceGroupStart[F] up to, but
    // not including, FaceGroupStart[F + 1].
    P.FaceGroupStart[6] = static_cast<int32_t>(Faces.size());
    P.NumFaces = static_cast<int32_t>(Faces.size());
    UploadBufferTexture(P.FaceBuffer, P.FaceTexture, GL_R32UI, Faces.data(), Faces.size() * sizeof(uint32_t));
    // Drops the table left from an earlier upload that was merged.
    ReleaseBufferTexture(P.CellBuffer, P.CellTexture);
}

// Rectangles of coplanar visible faces, plus the cell-to-instance table their pixels read.
void FGLRenderer::BuildMergedFaces(FGLPrimitive& P, const FInstanceGrid& Grid, const std::vector<uint8_t>& Masks)
{
    std::vector<FFaceRect> Rects;
    MergeGridFaces(Grid, Masks.data(), Rects, P.FaceGroupStart);
    std::vector<uint32_t> Records(Rects.size() * 2);
    for (int F = 0; F < 6; ++F)
    {
        P.PlaneMin[F] = INFINITY;
        P.PlaneMax[F] = -INFINITY;
    }
    for (size_t I = 0; I < Rects.size(); ++I)
    {
        const FFaceRect& R = Rects[I];
        // Start is counted from CellMin, so it is never negative and, with CanMerge's limit, fits
        // 10 bits per axis.
        Records[I * 2] = static_cast<uint32_t>(R.Start[0]) | (static_cast<uint32_t>(R.Start[1]) << 10) |
                         (static_cast<uint32_t>(R.Start[2]) << 20);
        // Sizes are stored less one, from bits 3 and 17. Face 2 with sizes 5 and 3 gives 2 + 4 * 8
        // + 2 * 131072 = 262178.
        Records[I * 2 + 1] =
            R.Face | (static_cast<uint32_t>(R.Size1 - 1) << 3) | (static_cast<uint32_t>(R.Size2 - 1) << 17);
        const int Axis = R.Face / 2;
        const float Side = (R.Face % 2 == 0) ? 0.5f : -0.5f;
        // The face lies half a pitch from the cell centre. With origin 0, pitch 100, CellMin -2
        // and Start 3, a positive face sits at 100 * (1 + 0.5) = 150.
        const float Plane = Grid.Origin[Axis] + Grid.Pitch * (float(R.Start[Axis] + Grid.CellMin[Axis]) + Side);
        P.PlaneMin[R.Face] = std::min(P.PlaneMin[R.Face], Plane);
        P.PlaneMax[R.Face] = std::max(P.PlaneMax[R.Face], Plane);
    }
    // Counts rectangles here, but single cube faces in BuildFaceList.
    P.NumFaces = static_cast<int32_t>(Rects.size());
    UploadBufferTexture(P.FaceBuffer, P.FaceTexture, GL_RG32UI, Records.data(), Records.size() * sizeof(uint32_t));

    for (int A = 0; A < 3; ++A)
    {
        P.GridDims[A] = Grid.CellMax[A] - Grid.CellMin[A] + 1;
        P.GridOrigin[A] = Grid.Origin[A] + Grid.Pitch * float(Grid.CellMin[A]);
    }
    P.GridOrigin[3] = Grid.Pitch;
    std::vector<uint32_t> Cells(static_cast<size_t>(P.GridDims[0]) * P.GridDims[1] * P.GridDims[2], 0u);
    const size_t Count = Grid.Cells.size() / 3;
    for (size_t I = 0; I < Count; ++I)
    {
        const int32_t X = Grid.Cells[I * 3] - Grid.CellMin[0], Y = Grid.Cells[I * 3 + 1] - Grid.CellMin[1],
                      Z = Grid.Cells[I * 3 + 2] - Grid.CellMin[2];
        // X varies fastest: in a 4 by 3 by 2 grid, cell (1, 2, 1) lands at 1 + 4 * (2 + 3 * 1) =
        // 21. Storing I + 1 leaves 0 to mean an empty cell. One entry holds one instance, which is
        // why grids with duplicates are not merged.
        Cells[static_cast<size_t>(X + P.GridDims[0] * (Y + P.GridDims[1] * Z))] = static_cast<uint32_t>(I + 1);
    }
    UploadBufferTexture(P.CellBuffer, P.CellTexture, GL_R32UI, Cells.data(), Cells.size() * sizeof(uint32_t));
}

// Rebuilds all GPU data of an instanced primitive from its CPU copy. The masks come first, because
// the bounds and both face builders depend on them.
void FGLRenderer::UploadInstances(FGLPrimitive& P)
{
    P.bInstancesDirty = false;
    const int32_t Count = static_cast<int32_t>(P.Instances.size());
    std::vector<uint8_t> Masks(static_cast<size_t>(Count));
    FInstanceGrid Grid;
    P.bGrid = ComputeInstanceFaceMasks(P.Instances.data(), Count, Masks.data(), &Grid);
    if (!bHideSharedFaces)
    {
        // Clearing bGrid also rules out merging below, so each instance draws all six faces unless
        // its transform is degenerate.
        P.bGrid = false;
        for (int32_t I = 0; I < Count; ++I)
        {
            Masks[static_cast<size_t>(I)] = IsDegenerateTransform(P.Instances[static_cast<size_t>(I)]) ? 0 : CubeFace_All;
        }
    }

    // Instance texels: three transform rows, then custom floats 0..3.
    std::vector<float> Texels(static_cast<size_t>(Count) * 16, 0.0f);
    const int32_t K = std::min(P.NumCustomPerInstance, MaxMaterialCustomFloats);
    P.LocalBounds = FBox3f();
    const FBox3f Cube{{-EngineCubeSize * 0.5f, -EngineCubeSize * 0.5f, -EngineCubeSize * 0.5f},
                      {EngineCubeSize * 0.5f, EngineCubeSize * 0.5f, EngineCubeSize * 0.5f}};
    for (int32_t I = 0; I < Count; ++I)
    {
        float* T = &Texels[static_cast<size_t>(I) * 16];
        std::memcpy(T, P.Instances[static_cast<size_t>(I)].R, sizeof(float) * 12);
        for (int32_t C = 0; C < K; ++C)
        {
            // The source steps by the full per-instance count even when K is smaller, so surplus
            // values are skipped: with 6 per instance, instance 2 starts at 12. A custom array
            // that is too short reads as 0.
            const size_t Src = static_cast<size_t>(I) * static_cast<size_t>(P.NumCustomPerInstance) + static_cast<size_t>(C);
            T[12 + C] = Src < P.InstanceCustom.size() ? P.InstanceCustom[Src] : 0.0f;
        }
        // An instance without visible faces draws nothing, so it must not widen the bounds.
        if (Masks[static_cast<size_t>(I)])
        {
            P.LocalBounds.Add(Cube.Transformed(P.Instances[static_cast<size_t>(I)]));
        }
    }

    P.bMerged = P.bGrid && !Grid.bHasDuplicates && CanMerge(Grid);
    if (P.bMerged)
    {
        BuildMergedFaces(P, Grid, Masks);
    }
    else
    {
        BuildFaceList(P, Masks);
    }
    UploadBufferTexture(P.InstanceBuffer, P.InstanceTexture, GL_RGBA32F, Texels.data(), Texels.size() * sizeof(float));
    ++P.Revision;
}
