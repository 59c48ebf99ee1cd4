/*
 * Turns the rendered scene into the final image and hands it on. Bloom is built from the scene
 * colour in a chain of targets, then the composite pass mixes scene and bloom into
 * CompositeTarget. Canvas lists are drawn over that target, which can then be read back as pixels
 * or copied to the window. The passes must run in that order, since each reads or draws over what
 * the one before left, and they set the GL state they need as they go.
 */
#include <algorithm>
#include <cmath>

#include "GLRenderer.h"

namespace
{
// Manual exposure as a camera meters it: the brightest unclipped luminance is 1.2 x 2^EV.
float ExposureScale(const FRenderPostProcess& Post)
{
    // A bias of 0 gives about 0.83 and a bias of 1 about 1.67; each step doubles the image
    // brightness.
    return std::exp2(Post.ExposureBias) / 1.2f;
}

void DrawFullscreen()
{
    // Takes the program, target and viewport from the current state. Core profile GL refuses to
    // draw without a bound vertex array, which is why callers bind EmptyVao first.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void BindSource(FGLProgram& P, GLuint Texture, int Unit, const char* Name)
{
    glActiveTexture(GL_TEXTURE0 + Unit);
    glBindTexture(GL_TEXTURE_2D, Texture);
    // glUniform1i writes to the program in use, so P must already be current. The call also leaves
    // Unit as the active texture unit.
    glUniform1i(P.Loc(Name), Unit);
}
}

void FGLRenderer::RenderBloom(const FRenderPostProcess& Post, int32_t Levels)
{
    // The empty check also protects size() - 1 in the upward loop from wrapping around.
    if (Levels <= 0 || BloomTargets.empty())
    {
        return;
    }
    glBindVertexArray(EmptyVao);
    // The first passes must overwrite their targets; with blending left on, the previous frame's
    // bloom would add up.
    glDisable(GL_BLEND);

    glUseProgram(BloomPrefilter.Id);
    FGLTarget& First = BloomTargets[0];
    glBindFramebuffer(GL_FRAMEBUFFER, First.Framebuffer);
    glViewport(0, 0, First.Width, First.Height);
    BindSource(BloomPrefilter, SceneTarget.Color, 0, "uSource");
    glUniform2f(BloomPrefilter.Loc("uTexel"), 1.0f / float(SceneTarget.Width), 1.0f / float(SceneTarget.Height));
    glUniform1f(BloomPrefilter.Loc("uThreshold"), std::max(Post.BloomThreshold, 0.0f));
    // Bloom uses the same exposure factor as the composite pass, so both work from one brightness
    // scale.
    glUniform1f(BloomPrefilter.Loc("uExposure"), ExposureScale(Post));
    DrawFullscreen();

    glUseProgram(BloomDown.Id);
    // Each level is made from the one before it, so with four targets the chain runs 0 to 1, 1 to
    // 2, 2 to 3.
    for (size_t I = 1; I < BloomTargets.size(); ++I)
    {
        const FGLTarget& Src = BloomTargets[I - 1];
        FGLTarget& Dst = BloomTargets[I];
        glBindFramebuffer(GL_FRAMEBUFFER, Dst.Framebuffer);
        glViewport(0, 0, Dst.Width, Dst.Height);
        BindSource(BloomDown, Src.Color, 0, "uSource");
        glUniform2f(BloomDown.Loc("uTexel"), 1.0f / float(Src.Width), 1.0f / float(Src.Height));
        DrawFullscreen();
    }

    // Each coarser level is spread onto the finer one: wide, soft halos around bright cores.
    glUseProgram(BloomUp.Id);
    glEnable(GL_BLEND);
    // Adds to what the downward pass left in the finer level. With four targets the order is 3 to
    // 2, 2 to 1, 1 to 0, so level 0 ends up gathering all of them.
    glBlendFunc(GL_ONE, GL_ONE);
    for (size_t I = BloomTargets.size() - 1; I >= 1; --I)
    {
        const FGLTarget& Src = BloomTargets[I];
        FGLTarget& Dst = BloomTargets[I - 1];
        glBindFramebuffer(GL_FRAMEBUFFER, Dst.Framebuffer);
        glViewport(0, 0, Dst.Width, Dst.Height);
        BindSource(BloomUp, Src.Color, 0, "uSource");
        glUniform2f(BloomUp.Loc("uTexel"), 0.5f / float(Src.Width), 0.5f / float(Src.Height));
        glUniform1f(BloomUp.Loc("uWeight"), 1.0f);
        DrawFullscreen();
    }
    glDisable(GL_BLEND);
}

void FGLRenderer::RenderComposite(const FRenderPostProcess& Post, int32_t BloomLevels)
{
    glBindFramebuffer(GL_FRAMEBUFFER, CompositeTarget.Framebuffer);
    glViewport(0, 0, CompositeTarget.Width, CompositeTarget.Height);
    glDisable(GL_BLEND);
    glBindVertexArray(EmptyVao);
    glUseProgram(Composite.Id);
    BindSource(Composite, SceneTarget.Color, 0, "uScene");
    // The sampler still needs a texture when there are no bloom targets; the zero scale on the
    // next line cancels it.
    BindSource(Composite, BloomTargets.empty() ? WhiteTexture : BloomTargets[0].Color, 1, "uBloom");
    // Level 0 is a sum over the levels, so the intensity is divided by their number: 0.6 over 6
    // levels gives 0.1. The max avoids dividing by zero.
    const float BloomScale = BloomTargets.empty() ? 0.0f : Post.BloomIntensity / float(std::max(BloomLevels, 1));
    glUniform1f(Composite.Loc("uExposure"), ExposureScale(Post));
    glUniform1f(Composite.Loc("uBloomIntensity"), BloomScale);
    glUniform1f(Composite.Loc("uFringe"), std::max(Post.SceneFringeIntensity, 0.0f));
    glUniform1f(Composite.Loc("uVignette"), std::max(Post.VignetteIntensity, 0.0f));
    glUniform1f(Composite.Loc("uAspect"), float(CompositeTarget.Width) / float(std::max(CompositeTarget.Height, 1)));
    DrawFullscreen();
}

void FGLRenderer::RenderCanvas(const FCanvasDrawList& List, FRenderFrameStats& Stats)
{
    if (List.IsEmpty())
    {
        return;
    }
    const int W = CompositeTarget.Width, H = CompositeTarget.Height;
    glBindFramebuffer(GL_FRAMEBUFFER, CompositeTarget.Framebuffer);
    glViewport(0, 0, W, H);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing on an opaque target keeps it opaque: source alpha
    // 0.5 over 1 gives 0.5 + 0.5 = 1. With the colour factors it would fall to 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(Canvas.Id);
    glUniform2f(Canvas.Loc("uInvTarget"), 1.0f / float(W), 1.0f / float(H));
    glUniform1i(Canvas.Loc("uTexture"), 0);
    // RenderComposite leaves unit 1 active, so unit 0 must be selected again before the batch loop
    // binds textures for uTexture.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(CanvasVao);
    glBindBuffer(GL_ARRAY_BUFFER, CanvasVbo);

    struct FBatch
    {
        GLuint Texture;
        int32_t Clip;
        size_t FirstVertex;
        size_t NumVertices;
    };
    std::vector<FBatch> Batches;
    CanvasVertices.clear();
    auto Vertex = [&](float X, float Y, float U, float V, const FLinearColor& C, float Mode) {
        // Nine floats per vertex; the divisions by 9 below turn the array size into a vertex count
        // and must change with this layout.
        CanvasVertices.insert(CanvasVertices.end(), {X, Y, U, V, C.R, C.G, C.B, C.A, Mode});
    };
    auto Quad = [&](const float P[4][2], const float UV[4][2], const FLinearColor& C, float Mode) {
        // Corners in order around the quad.
        for (int I : {0, 1, 2, 0, 2, 3})
        {
            Vertex(P[I][0], P[I][1], UV[I][0], UV[I][1], C, Mode);
        }
    };

    const auto& Verts = List.GetVertices();
    for (const FCanvasElement& E : List.GetElements())
    {
        GLuint Texture = 0;
        float Mode = 0.0f;
        if (E.Texture && (E.Type == ECanvasElementType::TexturedQuad || E.Type == ECanvasElementType::Triangles))
        {
            if (FGLTexture* T = [&]() -> FGLTexture* {
                    // The low half of a handle is the slot plus one and the high half its
                    // generation: 0x0000000300000005 means slot 4, generation 3. A low half of 0
                    // wraps to the largest index and fails the size test. A stale handle finds no
                    // texture, and the element is drawn in mode 0 like a plain rectangle.
                    const uint32_t Index = static_cast<uint32_t>(E.Texture & 0xFFFFFFFFu) - 1;
                    if (Index >= Textures.size() || !Textures[Index].bAlive ||
                        Textures[Index].Generation != static_cast<uint32_t>(E.Texture >> 32))
                    {
                        return nullptr;
                    }
                    return &Textures[Index];
                }())
            {
                Texture = T->Id;
                Mode = T->Format == ERenderTextureFormat::A8 ? 1.0f : 2.0f;
            }
        }
        // Untextured elements join any batch; textured ones need their texture bound.
        const size_t Start = CanvasVertices.size() / 9;
        // With one clip, a rectangle, a quad with texture 7, a line and another quad with texture
        // 7 share a batch, and a quad with texture 9 starts the next. Batches stay in element
        // order, so overlaps are kept.
        if (Batches.empty() || Batches.back().Clip != E.ClipIndex ||
            (Texture && Batches.back().Texture && Batches.back().Texture != Texture))
        {
            Batches.push_back({Texture, E.ClipIndex, Start, 0});
        }
        else if (Texture)
        {
            // A batch that began untextured takes the first texture that arrives; its earlier
            // vertices carry mode 0.
            Batches.back().Texture = Texture;
        }

        const float X0 = float(E.Min.X), Y0 = float(E.Min.Y), X1 = float(E.Max.X), Y1 = float(E.Max.Y);
        switch (E.Type)
        {
        case ECanvasElementType::Rect:
        case ECanvasElementType::TexturedQuad:
        {
            const float P[4][2] = {{X0, Y0}, {X1, Y0}, {X1, Y1}, {X0, Y1}};
            const float U0 = float(E.UVMin.X), V0 = float(E.UVMin.Y), U1 = float(E.UVMax.X), V1 = float(E.UVMax.Y);
            const float UV[4][2] = {{U0, V0}, {U1, V0}, {U1, V1}, {U0, V1}};
            Quad(P, UV, E.Color, E.Type == ECanvasElementType::Rect ? 0.0f : Mode);
            break;
        }
        case ECanvasElementType::Line:
        {
            float DX = X1 - X0, DY = Y1 - Y0;
            const float Len = std::sqrt(DX * DX + DY * DY);
            // Very short lines get a fixed direction, since dividing by a zero length would put
            // NaN into the vertices.
            if (Len > 1e-6f)
            {
                DX /= Len;
                DY /= Len;
            }
            else
            {
                DX = 1.0f;
                DY = 0.0f;
            }
            // Lines are at least one pixel thick. A line from (0, 10) to (20, 10) with thickness 3
            // has Half = 1.5 and covers y from 8.5 to 11.5.
            const float Half = std::max(E.Thickness, 1.0f) * 0.5f;
            const float NX = -DY * Half, NY = DX * Half;
            const float P[4][2] = {{X0 + NX, Y0 + NY}, {X1 + NX, Y1 + NY}, {X1 - NX, Y1 - NY}, {X0 - NX, Y0 - NY}};
            const float UV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            Quad(P, UV, E.Color, 0.0f);
            break;
        }
        case ECanvasElementType::Triangles:
            for (int32_t I = 0; I < E.NumVertices; ++I)
            {
                const FCanvasVertex& V = Verts[static_cast<size_t>(E.FirstVertex + I)];
                Vertex(float(V.Position.X), float(V.Position.Y), float(V.UV.X), float(V.UV.Y), V.Color, Mode);
            }
            break;
        }
        // Recounted from the batch start after each element, so it includes everything that
        // joined.
        Batches.back().NumVertices = CanvasVertices.size() / 9 - Batches.back().FirstVertex;
    }

    // One upload serves all batches; each draws its own range of the buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(CanvasVertices.size() * sizeof(float)), CanvasVertices.data(),
                 GL_STREAM_DRAW);
    const auto& Clips = List.GetClipRects();
    for (const FBatch& B : Batches)
    {
        if (B.NumVertices == 0)
        {
            continue;
        }
        if (B.Clip >= 0)
        {
            const FCanvasClipRect& R = Clips[static_cast<size_t>(B.Clip)];
            // Rounds outward to whole pixels and clamps to the target, so partly covered pixels
            // are kept.
            const int SX0 = std::clamp(static_cast<int>(std::floor(R.X0)), 0, W);
            const int SX1 = std::clamp(static_cast<int>(std::ceil(R.X1)), 0, W);
            const int SY0 = std::clamp(static_cast<int>(std::floor(R.Y0)), 0, H);
            const int SY1 = std::clamp(static_cast<int>(std::ceil(R.Y1)), 0, H);
            glEnable(GL_SCISSOR_TEST);
            // GL counts scissor rows from the bottom while the canvas counts from the top. With H
            // = 1080, a clip from y = 100 to 200 starts at 880 and is 100 high.
            glScissor(SX0, H - SY1, SX1 - SX0, SY1 - SY0);
        }
        else
        {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, B.Texture ? B.Texture : WhiteTexture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(B.FirstVertex), static_cast<GLsizei>(B.NumVertices));
        ++Stats.CanvasBatches;
        ++Stats.DrawCalls;
    }
    // The scissor test also cuts clears and blits, so it must not stay on after the last batch.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

bool FGLRenderer::ReadComposite(FImageRGBA8& Out)
{
    if (!CompositeTarget.Framebuffer)
    {
        return false;
    }
    Out.Width = CompositeTarget.Width;
    Out.Height = CompositeTarget.Height;
    Out.Pixels.resize(static_cast<size_t>(Out.Width) * Out.Height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, CompositeTarget.Framebuffer);
    // Rows must be packed tightly to match Row below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> BottomUp(Out.Pixels.size());
    glReadPixels(0, 0, Out.Width, Out.Height, GL_RGBA, GL_UNSIGNED_BYTE, BottomUp.data());
    const size_t Row = static_cast<size_t>(Out.Width) * 4;
    for (int Y = 0; Y < Out.Height; ++Y)
    {
        // GL returns the bottom row first; for a height of 4, output row 0 comes from row 3.
        std::copy_n(&BottomUp[static_cast<size_t>(Out.Height - 1 - Y) * Row], Row, &Out.Pixels[static_cast<size_t>(Y) * Row]);
    }
    for (size_t I = 3; I < Out.Pixels.size(); I += 4)
    {
        // Alpha left over from blending is replaced, so the image is fully opaque.
        Out.Pixels[I] = 255;
    }
    return true;
}

void FGLRenderer::BlitToDefault(int Width, int Height)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, CompositeTarget.Framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A scissor rectangle would also limit the blit.
    glDisable(GL_SCISSOR_TEST);
    // Stretches the image with linear filtering if the window size differs from the composite
    // size.
    glBlitFramebuffer(0, 0, CompositeTarget.Width, CompositeTarget.Height, 0, 0, Width, Height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
